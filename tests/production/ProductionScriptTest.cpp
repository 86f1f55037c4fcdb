// The real game run headless through a script: a preset file's opening board and the first pieces of
// its sequence, in file order with shuffling off, show in the state block after the board settles.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace hr {
namespace {

std::string RunCommand(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    return output;
}

// The lines of one section of the state block ("board", "production").
std::vector<std::string> Section(const std::string& dump, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    std::string line;
    bool inside = false;
    const char* keys[] = {"board", "production", "end"};
    while (std::getline(in, line)) {
        bool isKey = false;
        for (const char* key : keys) isKey = isKey || line == key;
        if (isKey) {
            inside = line == name;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

TEST(ProductionScript, DumpShowsThePresetFilesBoardAndSequence) {
    std::string dir = ::testing::TempDir() + "production_script_" + std::to_string(getpid()) + "_";
    std::string presets = dir + "production_script_presets.txt";
    std::string script = dir + "production_script.txt";
    std::ofstream(presets, std::ios::binary) << "AA,2,3; opening\nB,5,5;\nC;\nDD;\nA,B;\nX;\nCC,4,4;";
    std::ofstream(script, std::ios::binary) << "settle\ndump\n";
    std::string dump =
        RunCommand(std::string(HIGHRISE_BINARY) + " --script " + script + " --preset-file " + presets +
                   " --set BuildingGenerator.RandomizePresets=false --seed 5 --data-dir " + dir +
                   "production_script_data 2>/dev/null");
    EXPECT_EQ(Section(dump, "board"), (std::vector<std::string>{"AA,2,3;", "B,5,5;"})) << dump;
    EXPECT_EQ(Section(dump, "production"), (std::vector<std::string>{"C;", "DD;", "A,B;"})) << dump;
}

}  // namespace
}  // namespace hr
