// The preset line reader and writer.
#include "production/BuildingPreset.h"

#include <algorithm>
#include <climits>

#include "platform/Log.h"

namespace hr {

bool BuildingPreset::IsNumberToken(const std::string& token) {
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> BuildingPreset::ParseNumber(const std::string& token) {
    if (!IsNumberToken(token)) return std::nullopt;
    long long value = 0;
    for (char c : token) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<std::string> BuildingPreset::Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

BuildingPreset::BuildingPreset(const std::string& expression) {
    if (expression.empty() || expression == "\n" || expression == ";") return;
    std::string item = expression.substr(0, expression.find(';'));
    int numbersRead = 0;
    for (const std::string& token : Split(item, ',')) {
        // Empty tokens come from stray commas; they carry nothing.
        if (token.empty()) continue;
        if (IsNumberToken(token)) {
            // A number too large for a coordinate is not a number; it places nothing.
            std::optional<int> value = ParseNumber(token);
            if (!value) continue;
            DoPlace = true;
            if (numbersRead == 0)
                GridX = *value;
            else if (numbersRead == 1)
                GridY = *value;
            ++numbersRead;
            continue;
        }
        int length = static_cast<int>(std::min<size_t>(token.size(), MaxBlocksPerBracket));
        if (token[0] != 'X') {
            if (static_cast<int>(token.size()) > length) ++_cut;
            if (BracketCount() >= MaxBracketsPerPiece) {
                ++_cut;
                continue;
            }
        }
        switch (token[0]) {
            case 'A':
                AddBracket(BlockColor::R, length);
                break;
            case 'B':
                AddBracket(BlockColor::B, length);
                break;
            case 'C':
                AddBracket(BlockColor::G, length);
                break;
            case 'D':
                AddBracket(BlockColor::Y, length);
                break;
            case '?':
                AddBracket(BlockColor::Any, length);
                break;
            case 'X':
                isSmartBomb = true;
                break;
            default:
                break;
        }
    }
}

std::optional<BracketPreset> BuildingPreset::GetBracket(int index) const {
    if (index < 0 || index >= BracketCount()) return std::nullopt;
    return _brackets[static_cast<size_t>(index)];
}

std::optional<BracketPreset> BuildingPreset::GetNextBracket() {
    if (_brackets.empty()) return std::nullopt;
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
    if (_brackets.empty()) return {};
    std::string out;
    for (size_t i = 0; i < _brackets.size(); ++i) {
        if (i > 0) out += ",";
        out += _brackets[i].AsString();
    }
    if (DoPlace) out += "," + std::to_string(GridX) + "," + std::to_string(GridY);
    out += ";\n";
    return out;
}

std::vector<BuildingPreset> BuildingPreset::ReadDocument(const std::string& presetsString) {
    std::vector<BuildingPreset> presets;
    int cutLines = 0;
    for (const std::string& line : Split(presetsString, '\n')) {
        if (line.empty() || line == "\n" || line == ";") continue;
        BuildingPreset preset(line);
        if (preset.CutCount() > 0) ++cutLines;
        if (preset.BracketCount() > 0 || preset.isSmartBomb) presets.push_back(std::move(preset));
    }
    if (cutLines > 0)
        Debug::LogWarning("Preset text: " + std::to_string(cutLines) + " lines were cut to at most " +
                          std::to_string(MaxBracketsPerPiece) + " brackets of at most " +
                          std::to_string(MaxBlocksPerBracket) + " blocks");
    return presets;
}

}  // namespace hr
