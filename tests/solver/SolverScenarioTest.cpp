// The real game run headless through scripts: preset boards, pieces placed through the pointer,
// and the board, points and bomb state the solver settles on. Points are the scene's List curve
// (heights 1..5 give 10, 30, 50, 80, 110), doubled in a building with windows (floor 3 and up).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Dump {
    std::vector<std::string> board;
    std::vector<std::string> production;
    std::string points;
    std::vector<std::string> bombs;  // the bomb line of every state block printed, in order
    std::string solving;
    std::string highscore;
    int exitCode = -1;
};

// Runs the script and reads the last state block it printed.
Dump RunGame(const std::string& name, const std::string& presets, const std::string& script,
             const std::string& extraFlags = "") {
    std::string dir = ::testing::TempDir();
    std::string presetFile = dir + name + "_presets.txt";
    std::string scriptFile = dir + name + ".txt";
    // A run saves its game on quit; a fresh folder keeps the last run's board out of this one.
    std::string dataDir = dir + name + "_data";
    std::filesystem::remove_all(dataDir);
    std::ofstream(presetFile, std::ios::binary) << presets;
    std::ofstream(scriptFile, std::ios::binary) << "settle\nbutton start\nsettle\n" << script << "dump\n";
    std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(HIGHRISE_BINARY) + " --script " +
        scriptFile + " --preset-file " + presetFile +
        " --set BuildingGenerator.RandomizePresets=false --set TutorialManager.noTutorials=true " +
        extraFlags + " --seed 7 --data-dir " + dataDir + " 2>/dev/null";
    Dump dump;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return dump;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pclose(pipe);
    dump.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::istringstream all(output);
    std::string line;
    while (std::getline(all, line))
        if (line.rfind("bomb ", 0) == 0) dump.bombs.push_back(line.substr(5));
    size_t last = output.rfind("mode ");
    std::istringstream in(last == std::string::npos ? std::string() : output.substr(last));
    std::vector<std::string>* section = nullptr;
    while (std::getline(in, line)) {
        if (line == "board")
            section = &dump.board;
        else if (line == "production")
            section = &dump.production;
        else if (line == "end")
            section = nullptr;
        else if (section)
            section->push_back(line);
        else if (line.rfind("points ", 0) == 0)
            dump.points = line.substr(7);
        else if (line.rfind("solving ", 0) == 0)
            dump.solving = line.substr(8);
        else if (line.rfind("highscore ", 0) == 0)
            dump.highscore = line.substr(10);
    }
    return dump;
}

struct Scenario {
    const char* name;
    std::string presets;  // placed buildings first, then the pieces in order
    std::string script;   // the moves, each followed by settle
    std::string flags;
    std::vector<std::string> board;
    std::string points;
    std::vector<std::string> bombs;
};

const std::string kFillers = "B;\nC;\nD;\nB;\nC;\nD;\n";

const Scenario kScenarios[] = {
    // The piece 2 2 pulls the equal 1 2 and the pair 3 2 + 2 1 as extras: heights 3, 4, 5 windowed.
    {"Supercharged",
     "AA,1,2;\nA,3,2;\nA,2,1;\nAA;\n" + kFillers,
     "place 2 2\nsettle\n",
     "",
     {"AAAAA,2,2;"},
     "480 480",
     {"0"}},
    // Linear mode: 10 per floor reached, (30 + 40 + 50) x 2.
    {"SuperchargedLinearPoints",
     "AA,1,2;\nA,3,2;\nA,2,1;\nAA;\n" + kFillers,
     "place 2 2\nsettle\n",
     "--set HighScoreManager.heightPointMode=Linear",
     {"AAAAA,2,2;"},
     "240 240",
     {"0"}},
    // Round 1: 1 1 pulls the piece (30). Round 2: it is pulled into the equal 2 1, height 3 windowed (100).
    {"Chain", "A,1,1;\nAA,2,1;\nA;\n" + kFillers, "place 1 2\nsettle\n", "", {"AAA,2,1;"}, "130 130", {"0"}},
    {"SplitRefused",
     "AA,1,1;\nAAA,1,2;\nAA,2,3;\nA,3,3;\nA;\n" + kFillers,
     "place 2 2\nsettle\n",
     "",
     {"AAAA,1,2;", "AA,2,3;", "A,3,3;"},
     "160 160",
     {"0"}},
    {"SplitServesBoth",
     "AA,1,1;\nAAA,1,2;\nAA,2,3;\nA,3,3;\nA;\n" + kFillers,
     "place 2 2\nsettle\n",
     "--set SolverServer.HeightPriorityMode=ServeAnyMatch",
     {"AAAA,1,2;", "AAA,2,3;"},
     "260 260",
     {"0"}},
    // The red under the blue of 1 1 goes into the piece (100); the blue falls and goes into 2 1 (30).
    {"Fall",
     "B,2,1;\nA,B,1,1;\nA,1,3;\nAA;\n" + kFillers,
     "place 1 2\nsettle\n",
     "",
     {"AAA,1,2;", "BB,2,1;"},
     "130 130",
     {"0"}},
    // The blue under the reds leaves; the reds stand alone on the ground. Only the piece grew (100).
    {"MulticolourTurnsSingle",
     "B,AAA,1,1;\nB,1,3;\nBB;\n" + kFillers,
     "place 1 2\nsettle\n",
     "",
     {"AAA,1,1;", "BBB,1,2;"},
     "100 100",
     {"0"}},
    // Height 5 earns a bomb; it joins the back of the line and is offered after three more moves.
    {"BombByHeightIsOfferedAndUsed",
     "AA,1,2;\nA,3,2;\nA,2,1;\nAA;\n" + kFillers,
     "place 2 2\nsettle\nplace 5 5\nsettle\nplace 1 5\nsettle\nplace 5 1\nsettle\ndump\nplace 2 2\nsettle\n",
     "--set SolverServer.smartBombMode=BuildingHeight",
     {"C,1,5;", "D,5,1;", "B,5,5;"},
     "480 480",
     {"1", "0"}},
    // Points: 480 reaches a threshold of 400 and leaves 80 toward the next bomb.
    {"BombByPoints",
     "AA,1,2;\nA,3,2;\nA,2,1;\nAA;\n" + kFillers,
     "place 2 2\nsettle\n",
     "--set SolverServer.smartBombAtPoints=400",
     {"AAAAA,2,2;"},
     "480 80",
     {"0"}},
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class SolverScenario : public ::testing::TestWithParam<Scenario> {};

}  // namespace

TEST_P(SolverScenario, SettlesAsWorkedOut) {
    const Scenario& s = GetParam();
    Dump dump = RunGame(std::string("solver_") + s.name, s.presets, s.script, s.flags);
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.board, s.board);
    EXPECT_EQ(dump.points, s.points);
    EXPECT_EQ(dump.bombs, s.bombs);
    EXPECT_EQ(dump.solving, "0");
}

INSTANTIATE_TEST_SUITE_P(Solver, SolverScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

TEST(SolverScenarioBomb, GrantedBombReachesTheFrontOfTheLine) {
    Dump dump =
        RunGame("solver_bomb_front", "AA,1,2;\nA,3,2;\nA,2,1;\nAA;\n" + kFillers,
                "place 2 2\nsettle\ndump\nplace 5 5\nsettle\n", "--set SolverServer.smartBombMode=Both");
    ASSERT_EQ(dump.exitCode, 0);
    // Granted by height, so the interval points are left alone; the bomb is produced at the next shift.
    EXPECT_EQ(dump.points, "480 480");
    ASSERT_FALSE(dump.production.empty());
    EXPECT_EQ(dump.production.back(), "X;");
    EXPECT_EQ(dump.bombs, (std::vector<std::string>{"0", "0"}));
}

TEST(SolverScenarioGameOver, FullBoardEndsTheGameAndStoresTheScore) {
    // A checkerboard of red and green with 5 5 free; 4 5 is blue under green. The piece's blue goes into
    // 4 5 (its building reaches 3: 50) and its red falls, so the board stays full.
    std::string presets;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            if (r == 5 && c == 5) continue;
            std::string stack = r == 4 && c == 5 ? "B,C" : (r + c) % 2 == 0 ? "A" : "C";
            presets += stack + "," + std::to_string(r) + "," + std::to_string(c) + ";\n";
        }
    presets += "B,A;\n" + kFillers;
    Dump dump = RunGame("solver_game_over", presets, "place 5 5\nsettle\n");
    ASSERT_EQ(dump.exitCode, 0) << "settle holds once the game is over";
    EXPECT_EQ(dump.board.size(), 25u);
    ASSERT_FALSE(dump.board.empty());
    EXPECT_EQ(dump.board.back(), "A,5,5;");
    EXPECT_EQ(dump.board[19], "BB,C,4,5;");
    EXPECT_EQ(dump.points, "50 50");
    EXPECT_EQ(dump.solving, "1") << "input stays blocked after game over";
    EXPECT_EQ(dump.highscore, "50");
}
