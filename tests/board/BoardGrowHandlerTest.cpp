// The board's grow / shrink / reset cycle in the real board scene data, driven by its clips' events.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"
#include "content/SceneParts.h"
#include "content/Tuning.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "platform/ScriptHooks.h"
#include "solver/SolverServer.h"

using namespace hr;
using namespace hr::test;

namespace {

struct BoardGrowHandlerTest : BuildingScene {
    BoardGrowHandler* handler = nullptr;
    SolverServer* solver = nullptr;
    GameState* state = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        BuildingScene::SetUp();
        solver = scene.CreateObject("SolverServer")->AddComponent<SolverServer>();
        state = scene.CreateObject("GameState")->AddComponent<GameState>();
        auto* juice = scene.CreateObject("JuiceManager")->AddComponent<JuiceManager>();
        test_support::EnsureManager<ThemeSwapper>(scene, "ThemeSwapper");
        AddBoardObjects(scene);
        handler = BoardGrowHandler::Instance;
        grid = GridManager::Instance;
        // The production line places its preset on every reset; the grow that follows must keep it.
        // It grows the board once after it starts.
        AddProductionLine("A,1,1;");
        Seconds(1.2f + tuning::BoardGrow + 0.1f);
        juice->ResetEvent.Subscribe([this] {
            calls.push_back(std::string("feedback reset") +
                            (handler->IsBoardInTransition() ? " while growing" : "") +
                            (Built(0, 0) ? " after the production" : ""));
        });
        state->hasFinishedInitialSetup = false;
    }
    bool Built(int row, int column) const { return grid->GetGroundField(row, column)->HasBuilding(); }
    bool EmptyBoard() const {
        for (GroundField* field : grid->GetGroundFields())
            if (field->HasBuilding()) return false;
        return true;
    }
    OnClearBoardCallback Cleared() {
        return [this] {
            calls.push_back(std::string("cleared") +
                            (EmptyBoard() && solver->RegisteredClients().empty() ? " board and solver" : ""));
        };
    }
    OnGrowDoneCallback Grown() {
        return [this](bool delay) {
            calls.push_back(std::string(delay ? "grown(true)" : "grown(false)") +
                            (state->hasFinishedInitialSetup ? " set up" : ""));
        };
    }
    void StartUp() {
        handler->CollapseBoard();
        handler->GrowBoard();
        Seconds(tuning::BoardGrow + 0.1f);
        ASSERT_TRUE(handler->IsBoardGrown());
        state->hasFinishedInitialSetup = false;
        calls.clear();
    }
};

TEST_F(BoardGrowHandlerTest, CollapseFlattensAndHidesTheBoard) {
    handler->CollapseBoard();
    EXPECT_FALSE(handler->IsBoardGrown());
    EXPECT_FALSE(handler->IsBoardInTransition());
    EXPECT_FALSE(handler->gameObject()->ActiveSelf());
    EXPECT_EQ(handler->gameObject()->localScale, glm::vec3(1, 0, 1));
    // The fields hang below the handler, so they go with it.
    EXPECT_FALSE(grid->GetGroundField(0, 0)->gameObject()->ActiveInHierarchy());
}

TEST_F(BoardGrowHandlerTest, GrowEndsGrownAfterTheClip) {
    handler->CollapseBoard();
    handler->GrowBoard();
    EXPECT_TRUE(handler->IsBoardInTransition());
    EXPECT_TRUE(handler->gameObject()->ActiveSelf());
    handler->GrowBoard();  // in transition: nothing
    Seconds(tuning::BoardGrow * 0.5f);
    EXPECT_FALSE(handler->IsBoardGrown());
    EXPECT_FALSE(state->hasFinishedInitialSetup);
    Seconds(tuning::BoardGrow * 0.5f + 0.1f);
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_FALSE(handler->IsBoardInTransition());
    EXPECT_TRUE(state->hasFinishedInitialSetup);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BoardGrowHandlerTest, ResetFromGrownRunsTheWholeCycleInOrder) {
    StartUp();
    Preset(2, 2, {{BlockColor::B, 2}});
    handler->ResetBoard(Cleared(), Grown());
    EXPECT_TRUE(handler->IsBoardGrown());  // a shrinking board still reads as grown
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cleared board and solver", "feedback reset after the production",
                                        "grown(false) set up"}));
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_FALSE(Built(2, 2));
    EXPECT_TRUE(Built(0, 0));  // placed after the clear, kept
    EXPECT_EQ(handler->gameObject()->localScale, glm::vec3(1.0f));
}

TEST_F(BoardGrowHandlerTest, GrowWhileGrownResetsWithTheStoredCallbacks) {
    StartUp();
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    calls.clear();
    handler->GrowBoard();
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleared board and solver"), 1);
    EXPECT_EQ(calls.back(), "grown(false) set up");

    calls.clear();
    handler->ResetBoard(nullptr, nullptr);  // removes the earlier callbacks
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"feedback reset after the production"}));
    EXPECT_TRUE(state->hasFinishedInitialSetup);
}

TEST_F(BoardGrowHandlerTest, ResetWhileCollapsedOrGrowingWaitsForTheGrow) {
    handler->CollapseBoard();
    handler->ResetBoard(Cleared(), Grown());
    Seconds(1.0f);
    EXPECT_TRUE(calls.empty());  // no shrink, no clear
    handler->GrowBoard();
    Seconds(tuning::BoardGrow * 0.5f);
    handler->ResetBoard(Cleared(), Grown());  // during the grow
    Seconds(tuning::BoardGrow);
    EXPECT_EQ(calls, (std::vector<std::string>{"grown(false) set up"}));
}

TEST_F(BoardGrowHandlerTest, ResetDuringAShrinkStartsTheShrinkAgain) {
    StartUp();
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardClearAt * 0.5f);
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleared board and solver"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "grown(false) set up"), 1);
}
TEST_F(BoardGrowHandlerTest, SettleWaitsForTheBoardAndForBuildingClips) {
    auto unsettled = [] {
        std::vector<std::string> names = ScriptHooks::Unsettled();
        std::vector<std::string> ours;
        for (const std::string& n : names)
            if (n == "board grown" || n == "building clips") ours.push_back(n);
        return ours;
    };
    handler->CollapseBoard();
    EXPECT_EQ(unsettled(), (std::vector<std::string>{"board grown"}));
    StartUp();
    EXPECT_TRUE(unsettled().empty());
    BaseLogic* base = Preset(1, 1, {{BlockColor::G, 1}});
    base->GetBrackets()[0]->StartMerge(false, BracketAnimMode::JoinedBounce, nullptr);
    EXPECT_EQ(unsettled(), (std::vector<std::string>{"building clips"}));
    Seconds(1.0f);
    EXPECT_TRUE(unsettled().empty());
}
TEST(BoardGrowHandlerWithoutClips, StillCompletesItsCycle) {
    Scene scene;
    test_support::EnsureManager<SolverServer>(scene, "SolverServer");
    test_support::EnsureManager<PersistenceManager>(scene, "PersistenceManager");
    test_support::EnsureManager<GridManager>(scene, "GridManager");
    test_support::EnsureManager<GameState>(scene, "GameState");
    test_support::EnsureManager<ThemeSwapper>(scene, "ThemeSwapper");
    test_support::EnsureManager<BuildingGenerator>(scene, "BuildingGenerator");
    test_support::EnsureManager<JuiceManager>(scene, "JuiceManager");
    test_support::AddRecordManagers(scene);  // the reset sets the production line up anew
    auto* handler = scene.CreateObject("Board")->AddComponent<BoardGrowHandler>();
    std::vector<std::string> calls;
    handler->CollapseBoard();
    handler->GrowBoard();
    EXPECT_TRUE(handler->IsBoardGrown());
    handler->ResetBoard([&] { calls.push_back("cleared"); }, [&](bool) { calls.push_back("grown"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"cleared", "grown"}));
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_TRUE(handler->gameObject()->ActiveSelf());
}
}  // namespace
