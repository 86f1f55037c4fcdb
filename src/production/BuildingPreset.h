// One line of the preset text format (a building or a smart bomb, optionally placed on the board),
// with the lenient line reader, the document reader and the writer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "production/BracketPreset.h"
#include "rules/Preset.h"

namespace hr {

class BuildingPreset {
public:
    BuildingPreset() = default;
    // The lenient reader: never fails, ignores what it does not understand.
    explicit BuildingPreset(const std::string& expression);
    explicit BuildingPreset(const rules::PresetLine& line);
    rules::PresetLine ToLine() const;

    bool isSmartBomb = false;
    bool DoPlace = false;
    int GridX = 0;  // board row, counted from 1
    int GridY = 0;  // board column, counted from 1

    void AddBracket(BlockColor color, int blockCount) { _brackets.emplace_back(color, blockCount); }
    std::optional<BracketPreset> GetBracket(int index) const;
    // Cycles through the brackets bottom first, so a preset used again yields them in the same order.
    std::optional<BracketPreset> GetNextBracket();
    void ResetCursor() { _cursorIndex = 0; }
    // Colours of all brackets bottom first, Any left out; a colour named twice is listed twice.
    std::vector<BlockColor> GetSpecifiedColors() const;
    std::string AsString() const;
    int BracketCount() const { return static_cast<int>(_brackets.size()); }

    // Splits a whole text at line feeds and reads every line that holds a bracket or a bomb.
    static std::vector<BuildingPreset> ReadDocument(const std::string& presetsString);

    // Helpers shared with the strict check.
    static bool IsNumberToken(const std::string& token);  // "^\d+$"
    // The value of a number token, or none when it does not fit a 32-bit int.
    static std::optional<int> ParseNumber(const std::string& token);
    // Splits at every separator; empty pieces (also a trailing one) stay in the list.
    static std::vector<std::string> Split(const std::string& text, char separator);

private:
    std::vector<BracketPreset> _brackets;
    int _cursorIndex = 0;
};

}  // namespace hr
