// The saved game survives the process: the real headless program plays moves and is sent to the
// background after each, is killed with SIGKILL at random moments after those saves, and the next
// start with the same data folder must show exactly the last saved board, line and points (or the
// one being saved when the kill fell into a save, never a mix of the two).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"

namespace {

const char* const kPresets = "AA,1,1;\nB,3,3;\nA;\nB;\nX;\nC;\nAA;\nD;\nB,C;\nX;\nA;\nCC;\n";
const std::vector<std::pair<int, int>> kMoves = {{1, 2}, {3, 4}, {5, 5}, {2, 2}, {4, 4},
                                                 {1, 3}, {5, 1}, {2, 5}, {4, 2}, {3, 1}};

struct ProgramRun {
    std::string output;
    int status = -1;
    bool killed = false;
};

// The saved part of a state block: bomb, points, board and production.
std::string SavedPart(const std::string& block) {
    std::string out;
    bool inSections = false;
    size_t pos = 0;
    while (pos < block.size()) {
        size_t end = block.find('\n', pos);
        if (end == std::string::npos) end = block.size();
        std::string line = block.substr(pos, end - pos);
        pos = end + 1;
        if (line == "board") inSections = true;
        if (inSections || line.rfind("bomb ", 0) == 0 || line.rfind("points ", 0) == 0) out += line + "\n";
    }
    return out;
}

// Complete state blocks in an output, in order.
std::vector<std::string> Blocks(const std::string& output) {
    std::vector<std::string> blocks;
    size_t pos = 0;
    while (true) {
        size_t start = output.find("mode ", pos);
        if (start == std::string::npos) break;
        size_t end = output.find("\nend\n", start);
        if (end == std::string::npos) break;
        blocks.push_back(output.substr(start, end + 5 - start));
        pos = end + 5;
    }
    return blocks;
}

struct SaveKill : ::testing::Test {
    std::string dir;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = ::testing::TempDir() + "records_kill_" + info->name() + "_" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/presets.txt") << kPresets;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string WriteScript(const std::string& name, const std::string& text) const {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs the program on a script; with killAfterBlocks > 0 it is killed `delay` after that many
    // state blocks have arrived, and the rest of what it printed before dying is still read.
    ProgramRun Start(const std::string& script, const std::string& dataDir, int killAfterBlocks = 0,
                     std::chrono::microseconds delay = {}, const std::string& presetFile = "",
                     const std::string& killAtBlockWith = "") const {
        ProgramRun run;
        int fds[2];
        if (pipe(fds) != 0) return run;
        std::string presets = presetFile.empty() ? dir + "/presets.txt" : presetFile;
        std::vector<std::string> args = {HIGHRISE_BINARY,
                                         "--seed",
                                         "7",
                                         "--set",
                                         "TutorialManager.noTutorials=true",
                                         "--set",
                                         "BuildingGenerator.RandomizePresets=false",
                                         "--preset-file",
                                         presets,
                                         "--data-dir",
                                         dataDir,
                                         "--script",
                                         script};
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            std::FILE* devNull = std::fopen("/dev/null", "w");
            if (devNull) dup2(fileno(devNull), 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        char buffer[4096];
        while (true) {
            bool due = killAfterBlocks > 0 && static_cast<int>(Blocks(run.output).size()) >= killAfterBlocks;
            if (!killAtBlockWith.empty()) {
                std::vector<std::string> blocks = Blocks(run.output);
                due = !blocks.empty() && blocks.back().find(killAtBlockWith) != std::string::npos;
            }
            if (due && !run.killed) {
                std::this_thread::sleep_for(delay);
                kill(pid, SIGKILL);
                run.killed = true;
            }
            if (std::chrono::steady_clock::now() > deadline && !run.killed) {
                kill(pid, SIGKILL);
                run.killed = true;
                ADD_FAILURE() << "the program did not finish in time";
            }
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            run.output.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        waitpid(pid, &run.status, 0);
        return run;
    }

    std::string RestoredState(const std::string& dataDir, const std::string& presetFile = "") const {
        ProgramRun run = Start(WriteScript("restore.txt", "settle\ndump\n"), dataDir, 0, {}, presetFile);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        std::vector<std::string> blocks = Blocks(run.output);
        return blocks.empty() ? std::string("no state block") : SavedPart(blocks.back());
    }
};

}  // namespace

// Two moves, the app goes to the background, then quits; the next start shows the same game.
TEST_F(SaveKill, PauseThenQuitRestoresTheSameGame) {
    std::string data = dir + "/data";
    ProgramRun first =
        Start(WriteScript("play.txt",
                          "settle\nbutton start\nsettle\nplace 1 2\nsettle\nplace 3 4\nsettle\n"
                          "dump\napp-pause\nquit\n"),
              data);
    ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.output;
    std::vector<std::string> blocks = Blocks(first.output);
    ASSERT_EQ(blocks.size(), 1u);
    std::string saved = SavedPart(blocks[0]);
    // The moves merged: points were earned and the line moved on to its bomb.
    EXPECT_EQ(saved.find("points 0 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("bomb 1"), std::string::npos) << saved;
    EXPECT_EQ(RestoredState(data), saved);
}

TEST_F(SaveKill, KilledAfterSavesRestoresTheLastSave) {
    std::string script = "settle\nbutton start\nsettle\n";
    for (auto [row, column] : kMoves) {
        // The block before the pause is what the save writes; the one after it says the save is done.
        script += "place " + std::to_string(row) + " " + std::to_string(column) +
                  "\nsettle\ndump\napp-pause\ndump\napp-resume\nframes 30\n";
    }
    script += "quit\n";
    std::string path = WriteScript("moves.txt", script);

    // The kills must land while the program still runs, however fast this build plays: a whole run
    // without a kill gives the time one move and its save take.
    auto began = std::chrono::steady_clock::now();
    ProgramRun whole = Start(path, dir + "/data-whole");
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0) << whole.output;
    int perMove = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began)
            .count() /
        static_cast<long long>(kMoves.size()));

    // Half the kills fall at any moment after a confirmed save, the other half as the next save
    // begins (right after the block that precedes its pause), so some land inside the save itself.
    std::mt19937 random(20261223);
    const int trials = 8;
    int killedWhileRunning = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int save = std::uniform_int_distribution<int>(1, static_cast<int>(kMoves.size()) - 1)(random);
        bool intoNextSave = trial % 2 == 1;
        std::chrono::microseconds delay(std::uniform_int_distribution<int>(
            0, intoNextSave ? std::min(3000, perMove / 4) : std::min(60000, perMove / 2))(random));
        int trigger = 2 * save + (intoNextSave ? 1 : 0);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": killed " + std::to_string(delay.count()) +
                     " us after state block " + std::to_string(trigger));
        std::string data = dir + "/data" + std::to_string(trial);
        ProgramRun run = Start(path, data, trigger, delay);
        ASSERT_TRUE(run.killed);
        if (WIFSIGNALED(run.status)) ++killedWhileRunning;
        std::vector<std::string> blocks = Blocks(run.output);
        ASSERT_GE(blocks.size(), static_cast<size_t>(trigger));
        // The last save whose confirmation arrived, and the one that may have been under way. A script
        // that ran out before the kill ended with a quit, whose save wrote the last state again.
        size_t lastDone = (blocks.size() / 2) * 2 - 1;
        std::string lastSaved = SavedPart(blocks[lastDone]);
        ASSERT_EQ(lastSaved, SavedPart(blocks[lastDone - 1]));  // saving does not change the game
        std::string restored = RestoredState(data);
        if (blocks.size() % 2 == 1) {
            std::string underWay = SavedPart(blocks.back());
            EXPECT_TRUE(restored == lastSaved || restored == underWay) << "restored:\n"
                                                                       << restored << "last saved:\n"
                                                                       << lastSaved << "being saved:\n"
                                                                       << underWay;
        } else {
            EXPECT_EQ(restored, lastSaved);
        }
    }
    // Otherwise every run outpaced its kill and nothing here was a crash.
    EXPECT_GT(killedWhileRunning, trials / 2);
}

// A board of alternating colours with its last two fields empty, and pieces that match no neighbour:
// two moves fill the board and end the game.
std::string NearlyFullBoard() {
    std::string text;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            if (r < 5 || c < 4)
                text += std::string((r + c) % 2 ? "B," : "A,") + std::to_string(r) + "," + std::to_string(c) +
                        ";\n";
    return text + "C;\nD;\nC;\nD;\nC;\nD;\n";
}

// Killed on the very frame the game ended: the ended game must not come back at the next start.
TEST_F(SaveKill, AKillRightAfterGameOverStartsANewGame) {
    std::string presets = dir + "/full.txt";
    std::ofstream(presets) << NearlyFullBoard();
    std::string script =
        "settle\nbutton start\nsettle\nplace 5 4\nsettle\napp-pause\napp-resume\ndump\nplace 5 5\n";
    for (int i = 0; i < 120; ++i) script += "frames 1\ndump\n";
    std::string data = dir + "/data";
    ProgramRun run = Start(WriteScript("over.txt", script), data, 0, {}, presets, "screen Fail\n");
    ASSERT_TRUE(run.killed) << run.output;
    std::vector<std::string> blocks = Blocks(run.output);
    ASSERT_GE(blocks.size(), 2u);
    // The save before the last move held the piece at row 5, column 4.
    ASSERT_NE(blocks.front().find("C,5,4;"), std::string::npos) << blocks.front();
    std::string restored = RestoredState(data, presets);
    EXPECT_EQ(restored.find("C,5,4;"), std::string::npos) << restored;
    EXPECT_NE(restored.find("points 0 0\n"), std::string::npos) << restored;
}

// The disk is full when the game starts: the store is read and left alone, the game plays and saves
// nothing, and once there is room again the next start shows the game saved before.
TEST_F(SaveKill, AFullDiskAtStartKeepsTheLastSave) {
    std::string data = dir + "/data";
    ProgramRun first = Start(WriteScript("save.txt",
                                         "settle\nbutton start\nsettle\nplace 1 2\nsettle\ndump\n"
                                         "app-pause\nquit\n"),
                             data);
    ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.output;
    std::vector<std::string> blocks = Blocks(first.output);
    ASSERT_EQ(blocks.size(), 1u);
    std::string saved = SavedPart(blocks[0]);
    std::ifstream in(data + "/settings.db", std::ios::binary);
    std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(store.empty());
    std::string moves = WriteScript("moves.txt",
                                    "settle\nbutton start\nsettle\nplace 3 4\nsettle\ndump\napp-pause\n"
                                    "frames 30\ndump\n");
    std::optional<std::string> found = hr::test_support::InChild(
        [&]() -> std::string {
            // The store alone on a storage of its own, then the storage fills up.
            std::ofstream(data + "/settings.db", std::ios::binary) << store;
            hr::test_support::FillTheDisk(data);
            ProgramRun run = Start(moves, data, 2, {});
            if (!run.killed) return "not killed: " + run.output;
            if (run.output.find("highscore") == std::string::npos) return "no state block: " + run.output;
            std::filesystem::remove(data + "/filler");
            for (const auto& e : std::filesystem::directory_iterator(data))
                if (e.path().filename().string().find(".corrupt-") != std::string::npos) return "moved aside";
            std::string restored = RestoredState(data);
            return restored == saved ? "" : "restored:\n" + restored + "saved:\n" + saved;
        },
        false, hr::test_support::SmallTmpfsAt(data));
    if (!found) GTEST_SKIP() << "this machine refuses a size-limited tmpfs";
    EXPECT_EQ(*found, "");
}

// Home on a phone one frame after a move, then the app is killed in the background: the next start
// shows the game as it was before that move (it used to start a new game).
TEST_F(SaveKill, APauseInMidMoveKeepsTheGameBeforeTheMove) {
    std::string data = dir + "/data";
    ProgramRun run = Start(WriteScript("midmove.txt",
                                       // The third place spends the smart bomb; the fourth is a move.
                                       "settle\nbutton start\nsettle\nplace 1 2\nsettle\nplace 3 4\nsettle\n"
                                       "place 2 2\nsettle\ndump\nplace 5 5\nframes 1\napp-pause\ndump\n"),
                           data);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    std::vector<std::string> blocks = Blocks(run.output);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_NE(blocks[1].find("solving 1\n"), std::string::npos) << blocks[1];
    EXPECT_EQ(RestoredState(data), SavedPart(blocks[0]));
}

// A page reloaded or a process killed with no pause and no quit first: each move saves the board at
// rest before it, so the next start shows the game as it was before the last move, not a new game.
TEST_F(SaveKill, AKillWithoutAPauseKeepsTheGameBeforeTheLastMove) {
    std::string data = dir + "/data";
    ProgramRun run = Start(WriteScript("nopause.txt",
                                       "settle\nbutton start\nsettle\nplace 1 2\nsettle\ndump\n"
                                       "place 3 4\nsettle\nframes 60\ndump\nframes 1000000\n"),
                           data, 2, std::chrono::microseconds(0));
    ASSERT_TRUE(run.killed) << run.output;
    std::vector<std::string> blocks = Blocks(run.output);
    ASSERT_GE(blocks.size(), 2u);
    ASSERT_NE(SavedPart(blocks[0]), SavedPart(blocks[1])) << "the second move changed nothing";
    EXPECT_EQ(RestoredState(data), SavedPart(blocks[0]));
}
