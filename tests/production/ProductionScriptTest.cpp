// The real game run headless through a script: a preset file's opening board and the first pieces of
// its sequence, in file order with shuffling off, show in the state block after the board settles.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/BinaryRun.h"

namespace hr {
namespace {

TEST(ProductionScript, DumpShowsThePresetFilesBoardAndSequence) {
    std::string dir = ::testing::TempDir() + "production_script_" + std::to_string(getpid()) + "_";
    std::string presets = dir + "production_script_presets.txt";
    std::string script = dir + "production_script.txt";
    std::ofstream(presets, std::ios::binary) << "AA,2,3; opening\nB,5,5;\nC;\nDD;\nA,B;\nX;\nCC,4,4;";
    std::ofstream(script, std::ios::binary) << "settle\ndump\n";
    std::string dump = test_support::RunCommand(
                           std::string(HIGHRISE_BINARY) + " --script " + script + " --preset-file " +
                           presets + " --set BuildingGenerator.RandomizePresets=false --seed 5 --data-dir " +
                           dir + "production_script_data 2>/dev/null")
                           .output;
    EXPECT_EQ(test_support::StateSection(dump, "board"), (std::vector<std::string>{"AA,2,3;", "B,5,5;"}))
        << dump;
    EXPECT_EQ(test_support::StateSection(dump, "production"), (std::vector<std::string>{"C;", "DD;", "A,B;"}))
        << dump;
}

// The title's theme buttons rebuild the board for the preview; the seeded game that follows gets the
// same board and pieces as without a press, before and after its first moves.
TEST(ProductionScript, ThemePressesOnTheTitleLeaveTheSeededPiecesAlone) {
    std::string dir = ::testing::TempDir() + "production_theme_" + std::to_string(getpid()) + "_";
    auto play = [&](const std::string& presses, int run) {
        std::string script = dir + "script_" + std::to_string(run) + ".txt";
        std::ofstream(script, std::ios::binary)
            << "settle\n"
            << presses << "button start\nsettle\ndump\nplace 1 1\nsettle\nplace 5 5\nsettle\ndump\nquit\n";
        std::string dump =
            test_support::RunCommand(std::string(HIGHRISE_BINARY) + " --script " + script +
                                     " --seed 7 --set TutorialManager.noTutorials=true --data-dir " + dir +
                                     "data_" + std::to_string(run) + " 2>/dev/null")
                .output;
        // Both state blocks' board and line, without the theme line that the presses change.
        std::string pieces;
        std::istringstream lines(dump);
        bool in = false;
        for (std::string line; std::getline(lines, line);) {
            if (line == "board") in = true;
            if (in) pieces += line + "\n";
            if (line == "end") in = false;
        }
        return pieces;
    };
    const std::string unpressed = play("", 0);
    ASSERT_NE(unpressed.find("production\n"), std::string::npos) << unpressed;
    const char* cases[] = {
        "button theme-next\nsettle\n", "button theme-next\nsettle\nbutton theme-next\nsettle\n",
        "button theme-next\nsettle\nbutton theme-previous\nsettle\n",
        "button theme-previous\n",  // the start comes while the board still rebuilds
    };
    int run = 1;
    for (const char* presses : cases) {
        SCOPED_TRACE(presses);
        EXPECT_EQ(play(presses, run++), unpressed);
    }
}

}  // namespace
}  // namespace hr
