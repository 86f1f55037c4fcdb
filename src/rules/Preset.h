// The preset text format as plain data: one line is a building (brackets bottom first, optionally
// placed on the board) or a smart bomb. The lenient reader never fails; the strict check names the
// first fault of a text. The production line, the saved game and the tutorial levels all read and
// write through here.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Enums.h"

namespace hr::rules {

struct PresetBracket {
    BlockColor color = BlockColor::None;
    int blockCount = 0;
};

struct PresetLine {
    bool isSmartBomb = false;
    bool doPlace = false;
    int gridX = 0;  // board row, counted from 1
    int gridY = 0;  // board column, counted from 1
    std::vector<PresetBracket> brackets;
};

// "^\d+$"
bool IsNumberToken(std::string_view token);
// The value of a number token, or none when it does not fit a 32-bit int.
std::optional<int> ParseNumber(std::string_view token);
// Splits at every separator; empty pieces (also a trailing one) stay in the list.
std::vector<std::string> Split(std::string_view text, char separator);

PresetLine ReadPresetLine(std::string_view expression);
// Splits a whole text at line feeds and reads every line that holds a bracket or a bomb.
std::vector<PresetLine> ReadPresetDocument(std::string_view text);

// The strict check: none when the text is well formed, else the message of its first fault (empty
// for a missing text, which is rejected without a message).
std::optional<std::string> FirstPresetFault(std::string_view text);

// 'A' 'B' 'C' 'D' for the four colours, '?' for anything else.
char ColorSymbol(BlockColor color);
// The colour's symbol repeated blockCount times; empty for a count of 0 or below.
std::string BracketText(BlockColor color, int blockCount);

}  // namespace hr::rules
