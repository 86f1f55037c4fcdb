// The server's rounds: pass order and completion counting as the log shows them, game over on a full
// board (and not in a tutorial), Reset, and clients leaving with a bombed building.
#include <gtest/gtest.h>

#include "SolverBoard.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "tutorial/TutorialManager.h"

using namespace hr;
using namespace hr::test;

namespace {
std::vector<std::string> ServerLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
        if (line.rfind("SolverServer", 0) == 0 || line.rfind("SolverSever", 0) == 0) out.push_back(line);
    return out;
}

// Every field but 5 5 holds a one-block building, colours in a checkerboard so nothing matches.
void FillAllButLast(SolverBoard& board) {
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            if (r != 5 || c != 5) board.Preset(r, c, (r + c) % 2 == 0 ? "R" : "B");
}
// The core's board in the test board's notation ("12:RRR 21:BB").
std::string CoreBoard(const rules::Board& core) {
    std::string out;
    for (int f = 0; f < rules::kFields; ++f) {
        if (!core.HasBuilding(f)) continue;
        std::string stack;
        for (int id : core.GetBuilding(f).brackets) {
            const rules::Bracket& b = core.GetBracket(id);
            if (!stack.empty()) stack += '|';
            stack += std::string(static_cast<size_t>(b.count), hr::ToString(b.color)[0]);
        }
        if (!out.empty()) out += ' ';
        out +=
            std::to_string(f / rules::kColumns + 1) + std::to_string(f % rules::kColumns + 1) + ":" + stack;
    }
    return out;
}
}  // namespace

// The passes play back the rounds the rules core decided for the move: through a chain, a fall and
// a bounce, every move ends with the scene's board where the core's ended.
TEST(SolverServer, EveryMoveEndsOnTheBoardTheCoreDecided) {
    SolverBoard board;
    board.Preset(2, 1, "B");
    board.Preset(1, 1, "R|B");
    board.Preset(1, 3, "R");
    board.Preset(3, 2, "G|Y");
    board.Preset(3, 3, "G");
    int chains = 0;
    const char* moves[][3] = {
        {"1", "2", "RR"}, {"2", "2", "G"}, {"4", "2", "YY|G"}, {"2", "3", "B"}, {"1", "4", "R|B"}};
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move[0]) + " " + move[1] + " " + move[2]);
        board.Play(std::stoi(move[0]), std::stoi(move[1]), move[2]);
        EXPECT_FALSE(board.server->IsSolving());
        EXPECT_EQ(board.Board(), CoreBoard(board.server->DecidedBoard()));
        int mergingRounds = 0;
        const rules::MoveResult& decided = board.server->DecidedMove();
        for (int r = 0; r < decided.roundCount; ++r)
            mergingRounds += !decided.rounds[static_cast<size_t>(r)].merges.empty();
        chains += mergingRounds > 1;
    }
    // The red of 1 1 goes into the piece and its blue falls into 2 1: two rounds of merges.
    EXPECT_GE(chains, 1);
}

// The core lives through the game: it follows a bomb without a solve, and a board changed behind its
// back is noticed before the next move, said in the log, and the move decided on the board as it stands.
TEST(SolverServer, TheCoreFollowsABombAndNoticesABoardChangedBehindIt) {
    SolverBoard board;
    BaseLogic* bombed = board.Preset(1, 1, "RR");
    board.Preset(3, 3, "B");
    board.Preset(5, 5, "G");
    EXPECT_EQ(CoreBoard(board.server->DecidedBoard()), "11:RR 33:B 55:G");
    LogCapture log;
    bombed->Bomb();
    board.scene.FlushDestroyed();
    EXPECT_EQ(CoreBoard(board.server->DecidedBoard()), "33:B 55:G");
    board.Play(1, 2, "R");
    EXPECT_EQ(board.Board(), "12:R 33:B 55:G");
    EXPECT_EQ(CoreBoard(board.server->DecidedBoard()), board.Board());
    EXPECT_FALSE(log.Contains("disagree"));

    board.Field(5, 5)->RemoveBuilding(false);
    board.scene.FlushDestroyed();
    board.Play(2, 5, "Y");
    EXPECT_TRUE(log.Contains("the rules core and the board disagree before a move"));
    EXPECT_EQ(board.Board(), "12:R 25:Y 33:B");
    EXPECT_EQ(CoreBoard(board.server->DecidedBoard()), board.Board());
}

TEST(SolverServer, PassesOfARoundWithoutAndWithMerges) {
    SolverBoard board;
    board.server->_debug = true;
    board.Preset(1, 1, "R");
    {
        LogCapture log;
        board.Play(4, 4, "G");  // no neighbour: the merge pass has nothing to run and goes to finalize
        EXPECT_EQ(ServerLines(log), (std::vector<std::string>{
                                        "SolverServer: Start solving.",
                                        "SolverSever: Calculation pass started.",
                                        "SolverServer: Placement pass started.",
                                        "SolverServer: Placement done:1",
                                        "SolverServer: Merge pass started.",
                                        "SolverServer: Finalize pass started.",
                                        "SolverSever: Calculation pass started.",
                                    }));
    }
    {
        LogCapture log;
        board.Play(1, 2, "R");  // two merges reported, then post and finalize, then a round without requests
        EXPECT_EQ(ServerLines(log), (std::vector<std::string>{
                                        "SolverServer: Start solving.",
                                        "SolverSever: Calculation pass started.",
                                        "SolverServer: Placement pass started.",
                                        "SolverServer: Placement done:1",
                                        "SolverServer: Merge pass started.",
                                        "SolverServer: Bracket merge done: 2",
                                        "SolverServer: Bracket merge done: 1",
                                        "SolverServer: Post pass started.",
                                        "SolverServer: Finalize pass started.",
                                        "SolverSever: Calculation pass started.",
                                    }));
    }
    EXPECT_EQ(board.server->ExpectedMergeDoneCallbacks(), 0);
    EXPECT_EQ(board.server->ExpectedPlacementDoneCallbacks(), 0);
    EXPECT_FALSE(board.server->IsSolving());
}

// After a merge the post pass and the finalize pass each update every bracket's block types, and each
// update raises the bracket's height once per block of a one-colour building: the second time too.
TEST(SolverServer, BothBlockTypeUpdatesOfAMergeRoundRaiseTheHeights) {
    SolverBoard board;
    board.Preset(1, 1, "R");
    board.Preset(4, 4, "BB|G");
    std::vector<int> heights;
    JuiceManager::Instance->HeightRaiseEvent.Subscribe([&](int height) { heights.push_back(height); });
    board.Play(1, 2, "R");
    ASSERT_EQ(board.Board(), "11:RR 44:BB|G");
    // The grown bracket's two blocks at its new count, the merged-away one's block at none; the
    // two-colour building raises nothing.
    std::vector<int> once = heights;
    once.resize(heights.size() / 2);
    std::sort(once.begin(), once.end());
    EXPECT_EQ(once, (std::vector<int>{0, 2, 2}));
    ASSERT_EQ(heights.size(), 6u);
    EXPECT_TRUE(std::equal(heights.begin(), heights.begin() + 3, heights.begin() + 3));
}

TEST(SolverServer, QuietWithoutItsDebugSwitch) {
    SolverBoard board;
    LogCapture log;
    board.Play(1, 1, "R");
    EXPECT_TRUE(ServerLines(log).empty());
}

TEST(SolverServer, FullBoardEndsTheGameAndKeepsInputBlockedUntilReset) {
    SolverBoard board;
    FillAllButLast(board);
    board.Play(5, 5, "R");
    EXPECT_TRUE(board.server->IsSolving());
    EXPECT_TRUE(board.server->IsGameOver());

    board.server->DoSmartBomb = true;
    board.server->Reset();
    EXPECT_FALSE(board.server->IsSolving());
    EXPECT_FALSE(board.server->IsGameOver());
    EXPECT_FALSE(board.server->DoSmartBomb);
    EXPECT_TRUE(board.server->RegisteredClients().empty());
}

TEST(SolverServer, FullBoardInATutorialChecksTheLevelInstead) {
    SolverBoard board;
    GameState* state = board.scene.CreateObject("GameState")->AddComponent<GameState>();
    state->GameMode = GameMode::Tutorial;
    test_support::EnsureManager<TutorialManager>(board.scene, "TutorialManager");
    FillAllButLast(board);
    board.Play(5, 5, "R");
    EXPECT_FALSE(board.server->IsSolving());
    EXPECT_FALSE(board.server->IsGameOver());
}

TEST(SolverServer, BoardWithAnEmptyFieldIsNotOver) {
    SolverBoard board;
    FillAllButLast(board);
    board.Field(1, 1)->RemoveBuilding(false);
    board.scene.FlushDestroyed();
    board.Play(5, 5, "R");
    EXPECT_FALSE(board.server->IsSolving());
}

TEST(SolverServer, BombedBuildingLeavesTheSolver) {
    SolverBoard board;
    board.Preset(1, 1, "R|B");
    board.Preset(3, 3, "G");
    ASSERT_EQ(board.server->RegisteredClients().size(), 3u);
    board.Field(1, 1)->GetBase()->Bomb();
    std::vector<SolverClient*> left = board.server->RegisteredClients();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], board.ClientAt(3, 3));
    EXPECT_FALSE(board.server->IsSolving()) << "a bomb does not start the solver";
    // A bracket of the bombed building next to the new piece no longer matches it.
    board.Play(1, 2, "R");
    EXPECT_EQ(board.scoring->GetCurrentPoints(), 0);
}

// A bracket keeps the completion of its last merge; once the server has gone, calling it does nothing
// (and a second server made since does not receive it either).
TEST(SolverServer, CompletionOfAServerThatWentReachesNoServer) {
    SolverBoard board;
    board.Preset(1, 1, "R");
    board.Play(1, 2, "R");
    BracketLogic* grown = board.BracketAt(1, 1);
    ASSERT_NE(grown, nullptr);
    board.scene.Destroy(board.server->gameObject());
    board.scene.FlushDestroyed();
    SolverServer* other = board.scene.CreateObject("SolverServer")->AddComponent<SolverServer>();
    LogCapture log;
    other->_debug = true;
    grown->OnMergeDone();
    EXPECT_FALSE(log.Contains("merge done"));
    EXPECT_EQ(other->ExpectedMergeDoneCallbacks(), 0);
    EXPECT_FALSE(other->IsSolving());
}
