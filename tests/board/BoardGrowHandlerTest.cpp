// The board's grow / shrink / reset cycle in the real board scene data, driven by its clips' events.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"
#include "content/SceneParts.h"
#include "content/Tuning.h"
#include "platform/ScriptHooks.h"

using namespace hr;
using namespace hr::test;

namespace {

struct BoardGrowHandlerTest : BuildingScene {
    BoardGrowHandler* handler = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        BuildingScene::SetUp();
        AddBoardObjects(scene);
        handler = BoardGrowHandler::Instance;
        grid = GridManager::Instance;
        auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        BoardGrowHandler::Steps.resetSolver = record("solver reset");
        BoardGrowHandler::Steps.resetTheme = record("theme reset");
        BoardGrowHandler::Steps.resetProduction = [this](bool) {
            calls.push_back("production reset");
            // The production line places its presets here; the grow that follows must keep them.
            Preset(0, 0, {{BlockColor::R, 1}});
        };
        BoardGrowHandler::Steps.resetFeedback = [this] {
            calls.push_back(std::string("feedback reset") +
                            (handler->IsBoardInTransition() ? " while growing" : ""));
        };
        BoardGrowHandler::Steps.adjustBlockVisuals = [this] {
            calls.push_back(std::string("block visuals") +
                            (handler->gameObject()->localScale.y == 1.0f ? " on grown board" : ""));
        };
        BoardGrowHandler::Steps.finishInitialSetup = record("initial setup done");
        GridManager::TutorialActiveFields = [this] {
            calls.push_back("grid reset");
            return std::optional<std::vector<GridPosition>>();
        };
    }
    OnClearBoardCallback Cleared() {
        return [this] { calls.push_back("cleared"); };
    }
    OnGrowDoneCallback Grown() {
        return [this](bool delay) { calls.push_back(delay ? "grown(true)" : "grown(false)"); };
    }
    void StartUp() {
        handler->CollapseBoard();
        handler->GrowBoard();
        Seconds(tuning::BoardGrow + 0.1f);
        ASSERT_TRUE(handler->IsBoardGrown());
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
    EXPECT_TRUE(calls.empty());
    Seconds(tuning::BoardGrow * 0.5f + 0.1f);
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_FALSE(handler->IsBoardInTransition());
    EXPECT_EQ(calls, (std::vector<std::string>{"block visuals on grown board", "initial setup done"}));
}

TEST_F(BoardGrowHandlerTest, ResetFromGrownRunsTheWholeCycleInOrder) {
    StartUp();
    Preset(2, 2, {{BlockColor::B, 2}});
    handler->ResetBoard(Cleared(), Grown());
    EXPECT_TRUE(handler->IsBoardGrown());  // a shrinking board still reads as grown
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"solver reset", "grid reset", "cleared", "theme reset",
                                        "production reset", "feedback reset", "block visuals on grown board",
                                        "initial setup done", "grown(false)"}));
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_FALSE(grid->GetGroundField(2, 2)->HasBuilding());
    EXPECT_TRUE(grid->GetGroundField(0, 0)->HasBuilding());  // placed after the clear, kept
    EXPECT_EQ(handler->gameObject()->localScale, glm::vec3(1.0f));
}

TEST_F(BoardGrowHandlerTest, GrowWhileGrownResetsWithTheStoredCallbacks) {
    StartUp();
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    calls.clear();
    handler->GrowBoard();
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleared"), 1);
    EXPECT_EQ(calls.back(), "grown(false)");

    calls.clear();
    handler->ResetBoard(nullptr, nullptr);  // removes the earlier callbacks
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleared"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "grown(false)"), 0);
    EXPECT_EQ(calls.back(), "initial setup done");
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
    EXPECT_EQ(calls, (std::vector<std::string>{"block visuals on grown board", "initial setup done",
                                               "grown(false)"}));
}

TEST_F(BoardGrowHandlerTest, ResetDuringAShrinkStartsTheShrinkAgain) {
    StartUp();
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardClearAt * 0.5f);
    handler->ResetBoard(Cleared(), Grown());
    Seconds(tuning::BoardShrink + tuning::BoardGrow + 0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleared"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "grown(false)"), 1);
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
    ClearLinks();
    Scene scene;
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
