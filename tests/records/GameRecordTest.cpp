// The replay text format: what is written reads back the same, and a damaged record is refused
// with the line that is wrong.
#include "records/GameRecord.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

GameRecord Sample() {
    GameRecord r;
    r.seed = 18446744073709551615ULL;  // the largest seed survives the text
    r.draws = 7;
    r.presetName = "presets/standard.txt";
    r.presetHash = GameRecord::PresetHash("A,1,1;");
    r.overrides = {"SolverServer.smartBombMode=Height"};
    r.dailyDate = "2026-12-24";
    r.moves = {{GameRecord::Move::Kind::Place, 1, 5}, {GameRecord::Move::Kind::Bomb, 5, 1}};
    r.finalPoints = 340;
    r.finalIntervalPoints = 90;
    r.finalBoard = {"AAA,C,3,2;", "B,5,5;"};
    return r;
}

TEST(GameRecord, TextReadsBackTheSame) {
    GameRecord r = Sample();
    GameRecord back;
    std::string error;
    ASSERT_TRUE(GameRecord::Parse(r.ToText(), back, error)) << error << "\n" << r.ToText();
    EXPECT_EQ(back.ToText(), r.ToText());
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.moves, r.moves);
    EXPECT_EQ(back.finalBoard, r.finalBoard);
    // A standard game on an empty board at its end writes neither a daily line nor board lines.
    GameRecord plain;
    plain.presetName = "-";
    plain.presetHash = GameRecord::PresetHash("");
    ASSERT_TRUE(GameRecord::Parse(plain.ToText(), back, error)) << error;
    EXPECT_TRUE(back.dailyDate.empty());
    EXPECT_TRUE(back.finalBoard.empty());
}

TEST(GameRecord, HashTellsPresetFilesApart) {
    EXPECT_EQ(GameRecord::PresetHash("A,1,1;").size(), 16u);
    EXPECT_EQ(GameRecord::PresetHash("A,1,1;"), GameRecord::PresetHash("A,1,1;"));
    EXPECT_NE(GameRecord::PresetHash("A,1,1;"), GameRecord::PresetHash("A,1,2;"));
}

TEST(GameRecord, DamagedRecordsAreRefusedWithTheirLine) {
    const std::string good = Sample().ToText();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        std::string mentions;
    };
    const Case cases[] = {
        {"", "ends before"},
        {"hello\n", "line 1: not a highrise replay"},
        {replaced("highrise-replay 1", "highrise-replay 2"), "version 2"},
        {replaced("seed 18446744073709551615 7", "seed 18446744073709551616 7"), "line 2"},
        {replaced("seed 18446744073709551615 7", "seed -1 7"), "line 2"},
        {replaced("place 1 5", "place 1 6"), "from 1 to 5"},
        {replaced("place 1 5", "place 0 5"), "from 1 to 5"},
        {replaced("bomb 5 1", "jump 5 1"), "unknown line"},
        {replaced("points 340 90", "points -3 90"), "points CURRENT INTERVAL"},
        {replaced("board\n", "boards\n"), "expected 'board'"},
        {replaced("B,5,5;\n", "B 5 5\n"), "not a board line"},
        {replaced("end\n", ""), "ends before"},
        {good + "place 1 1\n", "after 'end'"},
        // Options come before the first move: a record cannot change the rules mid-game.
        {replaced("bomb 5 1\n", "bomb 5 1\nset A.b=1\n"), "unknown line"},
    };
    for (const Case& c : cases) {
        GameRecord out;
        std::string error;
        EXPECT_FALSE(GameRecord::Parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error << "\n" << c.text;
    }
}

}  // namespace
}  // namespace hr
