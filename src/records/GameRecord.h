// A finished game written down so it can be played again: where the random source stood when the
// board was set up, the preset file (by name and a hash of its text), the editor values that were
// overridden, every move, and the end it reached. Plain data with its text format:
//
//   highrise-replay 1
//   seed 1234 1            the random source's seed and the draws made before the board was set up
//   preset presets/standard.txt 9f1c0e2a6b3d4c5e
//   set SolverServer.smartBombMode=Height      (one per override, none usually)
//   daily 2026-12-24       (daily cities only)
//   place 3 2              one line per move: rows and columns 1 to 5
//   bomb 1 4
//   points 340 90          the end: current and interval points, then the board as the saved board string
//   board
//   AAA,C,3,2;
//   end
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

struct GameRecord {
    static constexpr int Version = 1;
    static constexpr const char* Magic = "highrise-replay";

    struct Move {
        enum class Kind { Place, Bomb };
        Kind kind = Kind::Place;
        int row = 1, column = 1;  // from 1, as in preset files
        bool operator==(const Move&) const = default;
    };

    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    std::string presetName;  // an asset name ("presets/standard.txt") or the path of --preset-file
    std::string presetHash;  // PresetHash of its text
    std::vector<std::string> overrides;  // "Class.Field=value"
    std::string dailyDate;               // YYYY-MM-DD, empty for a standard game
    std::vector<Move> moves;
    int finalPoints = 0;
    int finalIntervalPoints = 0;
    std::vector<std::string> finalBoard;  // one preset line per building, fields in id order

    std::string ToText() const;
    // False with a message naming the line when the text is not a record of this version.
    static bool Parse(const std::string& text, GameRecord& out, std::string& error);

    // 64-bit FNV-1a of the text in 16 hexadecimal digits: enough to tell two preset files apart.
    static std::string PresetHash(const std::string& text);
    static std::string MoveLine(const Move& move);
};

}  // namespace hr
