// The tutorial in the real game, run headless through scripts with a fresh data folder: a first start
// leads into it, playing it through or skipping it opens a standard game and is remembered, and board
// clicks are ignored while a level changes.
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
    std::filesystem::create_directories(dataDir);
    std::string path = dataDir + "/../script.txt";
    std::ofstream(path) << script;
    std::string command =
        std::string(HIGHRISE_BINARY) + " --seed 7 --data-dir " + dataDir + " --script " + path + " 2>&1";
    return hr::test_support::RunCommand(command);
}

// Each dump as "mode|board lines|production lines".
std::vector<std::string> Dumps(const std::string& output) {
    std::vector<std::string> dumps;
    std::string current, section;
    bool inDump = false;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("mode ", 0) == 0) {
            inDump = true;
            current = line.substr(5);
            section.clear();
        } else if (inDump && line == "end") {
            dumps.push_back(current);
            inDump = false;
        } else if (inDump && (line == "board" || line == "production")) {
            section = line;
            current += "|";
        } else if (inDump && !section.empty()) {
            current += line;
        }
    }
    return dumps;
}

class TutorialScenario : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing::TempDir() + "highrise_tutorial_" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
        data = root + "/data";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string root, data;
};

const char* FullTutorial =
    "settle\nbutton start\nsettle\ndump\n"
    "place 3 3\nsettle\ndump\n"              // placing: any building
    "place 3 4\nsettle\ndump\n"              // merging two single reds
    "place 3 4\nsettle\ndump\n"              // two-block reds grow windows
    "drag 540 1300 400 0\nsettle\ndump\n"    // turning
    "drag 540 1300 0 300\nsettle\ndump\n"    // tilting
    "place 3 4\nsettle\ndump\n"              // blue merge on the switched-off board
    "place 3 2\nsettle\ndump\n"              // chain merge
    "place 2 1\nsettle\ndump\n"              // a green top beside a green block on the ground: nothing
    "place 3 2\nsettle\ndump\n"              // the green tops side by side merge
    "place 3 3\nsettle\ndump\n"              // the smart bomb; its level moves on to the goal by itself
    "button tutorial-next\nsettle\ndump\n";  // the goal's NEXT starts the game

TEST_F(TutorialScenario, PlayingItThroughOpensAGameAndTheNextStartSkipsIt) {
    ScriptRun run = RunScript(FullTutorial, data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> expected = {
        "Tutorial||A;B;C;",                              // first level, empty board
        "Tutorial|A,3,3;|A;A;B;",                        // merge level
        "Tutorial|AA,3,3;|AA;AA;AA;",                    // windows level
        "Tutorial|AAA,3,3;|AA;AA;AA;",                   // turning keeps the board
        "Tutorial|AAA,3,3;|AA;AA;AA;",                   // tilting too
        "Tutorial|B,3,3;|B;C;B;",                        // fewer fields
        "Tutorial|AA,2,3;A,3,3;|A;A;A;",                 // chain level
        "Tutorial|C,3,1;A,C,3,3;|B,C;B,C;B,C;",          // stacked colours
        "Tutorial|B,C,2,1;C,3,1;A,C,3,3;|B,C;B,C;B,C;",  // still there
        "Tutorial|C,B,2,4;A,B,C,D,3,3;|X;A;B;",          // bomb level
        "Tutorial|C,B,2,4;|A;B;X;",                      // bombed, and the goal keeps the board
    };
    std::vector<std::string> dumps = Dumps(run.output);
    ASSERT_EQ(dumps.size(), expected.size() + 1) << run.output;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dumps[i], expected[i]) << "dump " << i;
    EXPECT_EQ(dumps.back().substr(0, 9), "Standard|");
    // The standard game starts from a reset board, not the bomb level's.
    EXPECT_EQ(dumps.back().find("C,B,2,4;"), std::string::npos) << dumps.back();

    ScriptRun next = RunScript("settle\nbutton start\nsettle\ndump\n", data);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    ASSERT_EQ(Dumps(next.output).size(), 1u);
    EXPECT_EQ(Dumps(next.output)[0].substr(0, 9), "Standard|");
}

TEST_F(TutorialScenario, SkippingOpensAGameAndIsRemembered) {
    ScriptRun run =
        RunScript("settle\nbutton start\nsettle\ndump\nbutton tutorial-skip\nsettle\ndump\n", data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> dumps = Dumps(run.output);
    ASSERT_EQ(dumps.size(), 2u) << run.output;
    EXPECT_EQ(dumps[0].substr(0, 9), "Tutorial|");
    EXPECT_EQ(dumps[1].substr(0, 9), "Standard|");

    ScriptRun next = RunScript("settle\nbutton start\nsettle\ndump\n", data);
    ASSERT_EQ(Dumps(next.output).size(), 1u) << next.output;
    EXPECT_EQ(Dumps(next.output)[0].substr(0, 9), "Standard|");
    // The tutorial button still replays it.
    ScriptRun replay = RunScript("settle\nbutton tutorial\nsettle\ndump\n", data);
    ASSERT_EQ(Dumps(replay.output).size(), 1u) << replay.output;
    EXPECT_EQ(Dumps(replay.output)[0], "Tutorial||A;B;C;");
}

TEST_F(TutorialScenario, BoardClicksWaitForTheLevelChangeToEnd) {
    // Into the turning level, which keeps the board: its change has no board reset to hide behind.
    ScriptRun run = RunScript(
        "settle\nbutton start\nsettle\n"
        "button tutorial-next\nsettle\nbutton tutorial-next\nsettle\n"
        "button tutorial-next\nplace 1 1\nframes 2\ndump\n"
        "settle\nplace 1 1\nsettle\ndump\n",
        data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> dumps = Dumps(run.output);
    ASSERT_EQ(dumps.size(), 2u) << run.output;
    EXPECT_EQ(dumps[0], "Tutorial|AA,3,3;|AA;AA;AA;");
    EXPECT_EQ(dumps[1].substr(0, dumps[1].rfind('|')), "Tutorial|AA,1,1;AA,3,3;");
}

TEST_F(TutorialScenario, APlaceWhileTheSkipResetsTheBoardIsIgnoredAndTheGamePlaysOn) {
    // Before, early and late in the board's shrink, the soak's soft-lock among them: a piece placed on
    // the old board was destroyed by the new game's starting board and the solve never ended.
    for (int frames : {5, 38, 60}) {
        SCOPED_TRACE(frames);
        std::filesystem::remove_all(root);
        ScriptRun run =
            RunScript("settle\nbutton start\nsettle\nbutton tutorial-skip\nframes " + std::to_string(frames) +
                          "\nplace 2 4\nsettle\nplace 1 1\nsettle\ndump\n",
                      data);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("solving 0\n"), std::string::npos) << run.output;
        std::vector<std::string> board = hr::test_support::StateSection(run.output, "board");
        ASSERT_FALSE(board.empty()) << run.output;
        // The later place reached the new game's board.
        EXPECT_NE(board.front().find(",1,1;"), std::string::npos) << run.output;
    }
}

}  // namespace
