// The scene's side of a preset line: read by the rules' reader, written back as text.
#include "production/BuildingPreset.h"

namespace hr {

// Carries presets between text, the rules' plain lines and the scene's own objects, which add a
// cursor over their brackets. Text is read by the rules into a PresetLine, whose values are then
// copied into the members; ToLine copies them back out, and AsString writes them as text. The
// token helpers only forward to the rules, so both sides read a token alike.
bool BuildingPreset::IsNumberToken(const std::string& token) {
    return rules::IsNumberToken(token);
}

std::optional<int> BuildingPreset::ParseNumber(const std::string& token) {
    return rules::ParseNumber(token);
}

std::vector<std::string> BuildingPreset::Split(const std::string& text, char separator) {
    return rules::Split(text, separator);
}

BuildingPreset::BuildingPreset(const std::string& expression)
    : BuildingPreset(rules::ReadPresetLine(expression)) {}

BuildingPreset::BuildingPreset(const rules::PresetLine& line)
    : isSmartBomb(line.isSmartBomb), DoPlace(line.doPlace), GridX(line.gridX), GridY(line.gridY) {
    for (const rules::PresetBracket& bracket : line.brackets) AddBracket(bracket.color, bracket.blockCount);
}

rules::PresetLine BuildingPreset::ToLine() const {
    rules::PresetLine line{isSmartBomb, DoPlace, GridX, GridY, {}};
    for (const BracketPreset& bracket : _brackets)
        line.brackets.push_back({bracket.Color, bracket.BlockCount});
    return line;
}

std::optional<BracketPreset> BuildingPreset::GetBracket(int index) const {
    // Index 0 is the bottom bracket; an index outside the list gives none, and the cursor is not
    // moved.
    if (index < 0 || index >= BracketCount()) return std::nullopt;
    return _brackets[static_cast<size_t>(index)];
}

std::optional<BracketPreset> BuildingPreset::GetNextBracket() {
    if (_brackets.empty()) return std::nullopt;
    // The cursor rests one past the last bracket after a full round and wraps here on the next
    // call: two brackets come out as 0, 1, 0.
    if (_cursorIndex > BracketCount() - 1 || _cursorIndex < 0) _cursorIndex = 0;
    return _brackets[static_cast<size_t>(_cursorIndex++)];
}

std::vector<BlockColor> BuildingPreset::GetSpecifiedColors() const {
    std::vector<BlockColor> colors;
    for (const BracketPreset& bracket : _brackets)
        if (bracket.Color != BlockColor::Any) colors.push_back(bracket.Color);
    return colors;
}

std::string BuildingPreset::AsString() const {
    // A preset without brackets gives empty text, without even the line end; isSmartBomb plays no
    // part here.
    if (_brackets.empty()) return {};
    std::string out;
    for (size_t i = 0; i < _brackets.size(); ++i) {
        if (i > 0) out += ",";
        out += _brackets[i].AsString();
    }
    // The row goes before the column, so a piece placed at row 2, column 3 ends in ",2,3;".
    if (DoPlace) out += "," + std::to_string(GridX) + "," + std::to_string(GridY);
    out += ";\n";
    return out;
}

std::vector<BuildingPreset> BuildingPreset::ReadDocument(const std::string& presetsString) {
    std::vector<BuildingPreset> presets;
    for (const rules::PresetLine& line : rules::ReadPresetDocument(presetsString)) presets.emplace_back(line);
    return presets;
}

}  // namespace hr
