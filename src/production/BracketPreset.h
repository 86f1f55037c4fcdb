// One bracket of a preset line: a colour and a block count, with the text writers of the preset format.
#pragma once
#include <string>

#include "buildings/SharedTypes.h"

namespace hr {

class BracketPreset {
public:
    BracketPreset(BlockColor color, int blockCount) : Color(color), BlockCount(blockCount) {}

    BlockColor Color;
    int BlockCount;

    std::string AsString() const { return BracketDataToString(Color, BlockCount); }

    // The colour's symbol repeated blockCount times; empty for a count of 0 or below.
    static std::string BracketDataToString(BlockColor blockColor, int blockCount);
    // "A" "B" "C" "D" for the four colours; "?" for Any, None and anything out of range.
    static std::string ColorToString(BlockColor blockColor);
};

}  // namespace hr
