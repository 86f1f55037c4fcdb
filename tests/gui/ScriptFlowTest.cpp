// The screen flow through the real game: the program runs a script of button presses headless and the
// state block shows where each press led. The board's first growth has to unlock the title buttons.
// The tutorial is switched off, so the start button opens a standard game.
#include <gtest/gtest.h>

#include "support/BinaryRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ScriptRun = hr::test_support::BinaryRun;

ScriptRun RunScript(const std::string& script, const std::string& dataDir) {
    std::string path = dataDir + "/script.txt";
    std::filesystem::create_directories(dataDir);
    std::ofstream(path) << script;
    std::string command = std::string(HIGHRISE_BINARY) +
                          " --seed 5 --set TutorialManager.noTutorials=true --data-dir " + dataDir +
                          " --script " + path + " 2>&1";
    return hr::test_support::RunCommand(command);
}

// The state block lines of each dump, joined as "screen/paused".
std::vector<std::string> Dumps(const std::string& output) {
    std::vector<std::string> out;
    std::string screen;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(pos, end - pos);
        if (line.rfind("screen ", 0) == 0) screen = line.substr(7);
        if (line.rfind("paused ", 0) == 0) out.push_back(screen + "/" + line.substr(7));
        pos = end + 1;
    }
    return out;
}

TEST(ScriptFlow, ButtonsWalkTheScreensOfTheRealGame) {
    std::string dir = testing::TempDir() + "highrise_gui_script_flow";
    std::filesystem::remove_all(dir);
    ScriptRun run = RunScript(
        "settle\ndump\n"
        "button start\nsettle\ndump\n"
        "button pause\nsettle\ndump\n"
        "button resume\nsettle\ndump\n"
        "button pause\nsettle\nbutton replay\nsettle\ndump\n"
        "button pause\nsettle\nbutton quit\nsettle\ndump\n"
        "button options\nsettle\ndump\n"
        "button start\nsettle\ndump\n",
        dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> expected = {"ReturnToTitel/1", "StartGame/0", "PauseGame/1",
                                               "StartGame/0",     "StartGame/0", "ReturnToTitel/1",
                                               "OpenMenue/1",     "OpenMenue/1"};
    EXPECT_EQ(Dumps(run.output), expected) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
