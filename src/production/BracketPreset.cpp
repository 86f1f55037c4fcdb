// Text form of a preset bracket.
#include "production/BracketPreset.h"

namespace hr {

std::string BracketPreset::BracketDataToString(BlockColor blockColor, int blockCount) {
    if (blockCount <= 0) return {};
    std::string symbol = ColorToString(blockColor);
    std::string out;
    out.reserve(static_cast<size_t>(blockCount));
    for (int i = 0; i < blockCount; ++i) out += symbol;
    return out;
}

std::string BracketPreset::ColorToString(BlockColor blockColor) {
    switch (blockColor) {
        case BlockColor::R:
            return "A";
        case BlockColor::B:
            return "B";
        case BlockColor::G:
            return "C";
        case BlockColor::Y:
            return "D";
        default:
            return "?";
    }
}

}  // namespace hr
