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

}  // namespace
}  // namespace hr
