// Writing and reading game records. The reader is strict: a record it accepts names every move on
// the board and ends with the end it claims, so a replay can check it move by move.
#include "records/GameRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace hr {
namespace {

// Turns a finished game into line-based text and back. ToText writes the sections in one fixed
// order, and Parse walks that order with a state that only moves forward, splitting lines with
// Words and reading numbers through ReadUnsigned and ReadInt. Parse fills a local record and hands
// it over only after the end line, so a failed read leaves the caller's record as it was.
bool ReadUnsigned(const std::string& t, std::uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer text cannot fit; a
    // larger 20-digit number is caught by errno below.
    if (t.empty() || t.size() > 20) return false;
    // strtoull alone would skip leading spaces and accept a sign, turning "-1" into the largest
    // value.
    for (char c : t)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Takes off one leading minus and reads the rest as digits, so "-" and "--5" fail. The bounds must
// lie within int, since the result is cast after the range check.
bool ReadInt(const std::string& t, long long lo, long long hi, int& out) {
    std::uint64_t v = 0;
    bool negative = !t.empty() && t[0] == '-';
    // The cap before the cast keeps the value well inside long long, so neither the cast nor the
    // negation can overflow.
    if (!ReadUnsigned(negative ? t.substr(1) : t, v) || v > 1000000000000ULL) return false;
    long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (s < lo || s > hi) return false;
    out = static_cast<int>(s);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::string GameRecord::PresetHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ULL;
    // Bytes are taken as unsigned: a signed char above 127 would extend its sign into the upper
    // bits and change the hash between platforms.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // Sixteen digits and the terminator; the zero padding keeps the length Parse demands.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

std::string GameRecord::MoveLine(const Move& move) {
    return std::string(move.kind == Move::Kind::Place ? "place " : "bomb ") + std::to_string(move.row) + " " +
           std::to_string(move.column);
}

std::string GameRecord::ToText() const {
    std::string s = std::string(Magic) + " " + std::to_string(Version) + "\n";
    s += "seed " + std::to_string(seed) + " " + std::to_string(draws) + "\n";
    s += "preset " + presetName + " " + presetHash + "\n";
    // Overrides and the day go before the moves, because Parse refuses both once a move has been
    // read.
    for (const std::string& o : overrides) s += "set " + o + "\n";
    if (!dailyDate.empty()) s += "daily " + dailyDate + "\n";
    for (const Move& m : moves) s += MoveLine(m) + "\n";
    s += "points " + std::to_string(finalPoints) + " " + std::to_string(finalIntervalPoints) + "\n";
    s += "board\n";
    for (const std::string& line : finalBoard) s += line + "\n";
    s += "end\n";
    return s;
}

bool GameRecord::Parse(const std::string& text, GameRecord& out, std::string& error) {
    GameRecord r;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    enum class Part { Magic, Seed, Preset, Body, Board, Done } part = Part::Magic;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why + (raw.empty() ? "" : ": '" + raw + "'");
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would spoil the exact
        // comparisons with "end" and "board".
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> w = Words(raw);
        if (part == Part::Done) {
            if (!w.empty()) return bad("text after 'end'");
            continue;
        }
        // Board lines are handled ahead of the keyword switch. "AAA,C,3,2;" passes as one word
        // ending in a semicolon, while "AAA, C;" is two words and fails.
        if (part == Part::Board) {
            if (raw == "end") {
                part = Part::Done;
                continue;
            }
            // A board line: brackets and the field, as in the saved board string.
            if (w.size() != 1 || raw.back() != ';') return bad("not a board line");
            r.finalBoard.push_back(raw);
            continue;
        }
        if (w.empty()) return bad("empty line");
        const std::string& key = w[0];
        switch (part) {
            case Part::Magic:
                if (w.size() != 2 || key != Magic) return bad("not a highrise replay");
                if (w[1] != std::to_string(Version))
                    return bad("replay version " + w[1] + " (this build reads version " +
                               std::to_string(Version) + ")");
                part = Part::Seed;
                break;
            case Part::Seed:
                if (w.size() != 3 || key != "seed" || !ReadUnsigned(w[1], r.seed) ||
                    !ReadUnsigned(w[2], r.draws))
                    return bad("expected 'seed SEED DRAWS'");
                part = Part::Preset;
                break;
            case Part::Preset:
                if (w.size() != 3 || key != "preset" || w[2].size() != 16)
                    return bad("expected 'preset NAME HASH'");
                r.presetName = w[1];
                r.presetHash = w[2];
                part = Part::Body;
                break;
            case Part::Body:
                // A set line after the first move, or a second daily line, matches no branch and
                // ends as an unknown line.
                if (key == "set" && w.size() == 2 && r.moves.empty() && w[1].find('=') != std::string::npos) {
                    r.overrides.push_back(w[1]);
                } else if (key == "daily" && w.size() == 2 && r.moves.empty() && r.dailyDate.empty()) {
                    r.dailyDate = w[1];
                } else if ((key == "place" || key == "bomb") && w.size() == 3) {
                    Move m;
                    m.kind = key == "place" ? Move::Kind::Place : Move::Kind::Bomb;
                    if (!ReadInt(w[1], 1, 5, m.row) || !ReadInt(w[2], 1, 5, m.column))
                        return bad("a move needs a row and a column, each from 1 to 5");
                    r.moves.push_back(m);
                } else if (key == "points" && w.size() == 3) {
                    if (!ReadInt(w[1], 0, 2147483647, r.finalPoints) ||
                        !ReadInt(w[2], 0, 2147483647, r.finalIntervalPoints))
                        return bad("expected 'points CURRENT INTERVAL'");
                    // The board follows at once.
                    if (!std::getline(in, raw)) break;
                    // This line was read outside the loop's head, so it is counted and trimmed
                    // here. Had the text stopped after the points, the loop would end and the
                    // check below it would report the missing end.
                    ++number;
                    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
                    if (raw != "board") return bad("expected 'board'");
                    part = Part::Board;
                } else {
                    return bad("unknown line");
                }
                break;
            default:
                break;
        }
    }
    if (part != Part::Done) {
        // Cleared so the message does not quote the last line read, which may be fine in itself.
        raw.clear();
        return bad("the record ends before its 'end' line");
    }
    out = std::move(r);
    return true;
}

}  // namespace hr
