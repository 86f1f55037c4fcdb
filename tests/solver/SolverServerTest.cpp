// The server's rounds: pass order and completion counting as the log shows them, game over on a full
// board (and not in a tutorial), Reset, and clients leaving with a bombed building.
#include <gtest/gtest.h>

#include "SolverBoard.h"
#include "gui/GameState.h"
#include "platform/Log.h"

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
}  // namespace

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
