// Preset line reader, strict check and writers.
#include "rules/Preset.h"

#include <climits>

namespace hr::rules {

// Turns preset text into PresetLine values, checks such text for faults, and writes brackets back
// as symbols. Reader and checker both cut a line at its first ';', split the rest at commas and
// tell numbers from symbol runs with the same two token helpers. They part ways on a bad token:
// the reader passes over it and goes on, while the checker stops and returns a message. Nothing is
// kept between calls, so the functions can be used in any order.
bool IsNumberToken(std::string_view token) {
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> ParseNumber(std::string_view token) {
    if (!IsNumberToken(token)) return std::nullopt;
    long long value = 0;
    for (char c : token) {
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value at or below INT_MAX before the next multiplication,
        // so the long long cannot overflow however long the token is.
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        // What follows the last separator is a piece too, even when empty: "AA," gives "AA" and
        // "", and an empty text gives one empty piece, so the list is never empty.
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

PresetLine ReadPresetLine(std::string_view expression) {
    PresetLine line;
    if (expression.empty() || expression == "\n" || expression == ";") return line;
    // Without a ';' find returns npos, and substr then takes the whole expression.
    std::string_view item = expression.substr(0, expression.find(';'));
    int numbersRead = 0;
    for (const std::string& token : Split(item, ',')) {
        // Empty tokens come from stray commas; they carry nothing.
        if (token.empty()) continue;
        if (IsNumberToken(token)) {
            // A number too large for a coordinate is not a number; it places nothing.
            std::optional<int> value = ParseNumber(token);
            if (!value) continue;
            line.doPlace = true;
            if (numbersRead == 0)
                line.gridX = *value;
            else if (numbersRead == 1)
                line.gridY = *value;
            // Only the first two numbers are stored: "2,4,AAA,BB" gives gridX 2 and gridY 4, and a
            // third number would be dropped.
            ++numbersRead;
            continue;
        }
        const int length = static_cast<int>(token.size());
        // The first character alone picks the colour and the token's length is the block count, so
        // "AAA" is R with 3 blocks. A mixed "AB" reads as R with 2 here; the strict check rejects
        // it.
        switch (token[0]) {
            case 'A':
                line.brackets.push_back({BlockColor::R, length});
                break;
            case 'B':
                line.brackets.push_back({BlockColor::B, length});
                break;
            case 'C':
                line.brackets.push_back({BlockColor::G, length});
                break;
            case 'D':
                line.brackets.push_back({BlockColor::Y, length});
                break;
            case '?':
                line.brackets.push_back({BlockColor::Any, length});
                break;
            case 'X':
                line.isSmartBomb = true;
                break;
            default:
                break;
        }
    }
    return line;
}

std::vector<PresetLine> ReadPresetDocument(std::string_view text) {
    std::vector<PresetLine> presets;
    for (const std::string& piece : Split(text, '\n')) {
        if (piece.empty() || piece == "\n" || piece == ";") continue;
        PresetLine line = ReadPresetLine(piece);
        // Lines with nothing but coordinates or unknown symbols are dropped, so an index in the
        // result need not match the line's position in the text.
        if (!line.brackets.empty() || line.isSmartBomb) presets.push_back(std::move(line));
    }
    return presets;
}

namespace {
// Result of checking one line: none when it passed, else the message to log.
std::optional<std::string> CheckPresetLine(const std::string& line) {
    // Split leaves an empty last piece after a final line feed, so a text that ends in one fails
    // here.
    if (line.empty() || line == "\n" || line == ";") return std::string("Persistence Error: Empty Line");
    std::string_view item = std::string_view(line).substr(0, line.find(';'));
    int coordinates = 0;
    bool coordinatesInRange = true;
    int itemTokens = 0;
    for (const std::string& token : Split(item, ',')) {
        // An empty token or an oversized number is a fault of the text, not of a single rule.
        if (token.empty()) return std::string("Persistence Error: Exceptipn was thrown.");
        if (IsNumberToken(token)) {
            std::optional<int> value = ParseNumber(token);
            if (!value) return std::string("Persistence Error: Exceptipn was thrown.");
            ++coordinates;
            // Only noted, not returned yet: a symbol fault later in the line is reported first.
            // "0,9,AB" gives the mixed symbol message, not the one about coordinates.
            if (*value < 1 || *value > 5) coordinatesInRange = false;
            continue;
        }
        char first = token[0];
        if (first != '?' && first != 'A' && first != 'B' && first != 'C' && first != 'D' && first != 'X')
            return std::string("Persistence Error: Invalid Symbol bracket.");
        for (char c : token)
            if (c != first) return "Persistence Error: Mixed Symbol bracket: " + std::string(1, c);
        ++itemTokens;
    }
    if (itemTokens == 0) return std::string("Persistence Error: No block or bom in line.");
    // A line gives both coordinates or neither.
    if ((coordinates != 0 && coordinates != 2) || !coordinatesInRange)
        return std::string("Persistence Error: Invalid placement coordinates.");
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FirstPresetFault(std::string_view text) {
    if (text.empty()) return std::string();
    for (const std::string& line : Split(text, '\n'))
        if (std::optional<std::string> fault = CheckPresetLine(line)) return fault;
    return std::nullopt;
}

char ColorSymbol(BlockColor color) {
    switch (color) {
        case BlockColor::R:
            return 'A';
        case BlockColor::B:
            return 'B';
        case BlockColor::G:
            return 'C';
        case BlockColor::Y:
            return 'D';
        default:
            return '?';
    }
}

std::string BracketText(BlockColor color, int blockCount) {
    // Stops a negative count before the cast to size_t would turn it into a huge length.
    if (blockCount <= 0) return {};
    return std::string(static_cast<size_t>(blockCount), ColorSymbol(color));
}

}  // namespace hr::rules
