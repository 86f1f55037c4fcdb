// Hover, release, smart bombs and the conditions that block them, on a real board.
#include <gtest/gtest.h>

#include "BoardInputRig.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "platform/gui/UiBuilder.h"
#include "platform/gui/UiEventSystem.h"
#include "tutorial/TutorialManager.h"

using namespace hr;
using hr::testing::BoardInputRig;

namespace {

constexpr const char* kStartSolving = "SolverServer: Start solving.";

bool Highlighted(const BoardInputRig& rig, int row, int column) {
    return rig.Field(row, column)->VisualsRenderer->material == rig.selected;
}

int BuildingCount(const BoardInputRig& rig) {
    int count = 0;
    for (GroundField* field : rig.grid->GetGroundFields()) count += field->HasBuilding() ? 1 : 0;
    return count;
}

TEST(PointerSelection, HoverHighlightsTheEmptyFieldUnderThePointerOnly) {
    BoardInputRig rig;
    rig.PlaceBuilding(3, 3, 2);
    rig.MouseMove(rig.Aim(1, 2));
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(1, 2));
    EXPECT_TRUE(Highlighted(rig, 1, 2));

    rig.MouseMove(rig.Aim(0, 4));
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(0, 4));
    EXPECT_FALSE(Highlighted(rig, 1, 2));

    // The empty sky highlights nothing.
    rig.MouseMove({5.0f, 5.0f});
    EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
    EXPECT_FALSE(Highlighted(rig, 0, 4));

    // The pointer on a building looks through it to the empty field right behind, whose middle
    // the building hides; once that field is built on, the building highlights nothing.
    ASSERT_TRUE(InputCommon::IsFieldHidden(*rig.camera, *rig.Field(3, 4)));
    ASSERT_FALSE(InputCommon::IsFieldHidden(*rig.camera, *rig.Field(0, 4)));
    rig.MouseMove(rig.Aim(3, 3));
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(3, 4));
    rig.MouseMove({5.0f, 5.0f});
    rig.PlaceBuilding(3, 4, 1, BlockColor::B);
    rig.MouseMove(rig.Aim(3, 3));
    EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
    EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
}

TEST(PointerSelection, MouseReleaseBuildsTheOfferedPieceAndStartsTheSolver) {
    BoardInputRig rig;
    LogCapture log;
    GameObject* offered = rig.FrontPiece();
    rig.Click(rig.Aim(1, 2));
    ASSERT_TRUE(rig.Field(1, 2)->HasBuilding());
    EXPECT_EQ(rig.Field(1, 2)->GetBase()->gameObject(), offered);
    EXPECT_NE(rig.FrontPiece(), offered);
    EXPECT_EQ(log.Count(kStartSolving), 1);
    EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
    EXPECT_EQ(BuildingCount(rig), 1);
}

// A tap as the window reports it: the finger goes down, then lifts at the same point.
void WindowTap(BoardInputRig& rig, glm::vec2 p) {
    rig.Frame([&] { Input::SetTouch(1, p, true, false); });
    rig.Frame([&] { Input::SetTouch(1, p, false, true); });
    rig.Frame();
}

TEST(PointerSelection, AClickOnAButtonOverAFieldOnlyPressesTheButton) {
    for (bool android : {false, true}) {
        SCOPED_TRACE(android ? "touch" : "mouse");
        BoardInputRig rig(android);
        rig.scene.CreateObject("Events")->AddComponent<UiEventSystem>();
        UiBuilder ui{rig.scene};
        int clicks = 0;
        glm::vec2 over = rig.Aim(1, 2);
        ui.Button("Button", nullptr, {0.0f, 0.0f}, over, {120.0f, 120.0f}, "OK", [&] { ++clicks; });
        LogCapture log;
        if (android)
            WindowTap(rig, over);
        else
            rig.Click(over);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(BuildingCount(rig), 0);
        EXPECT_EQ(log.Count(kStartSolving), 0);
        EXPECT_FALSE(Highlighted(rig, 1, 2));
        // Beside the button the same board builds as usual.
        glm::vec2 beside = rig.Aim(3, 2);
        if (android)
            WindowTap(rig, beside);
        else
            rig.Click(beside);
        EXPECT_TRUE(rig.Field(3, 2)->HasBuilding());
    }
}

TEST(PointerSelection, TouchReleaseActsOnTheLastHighlightBeforeTheLift) {
    BoardInputRig rig(true);
    LogCapture log;
    rig.TouchAt(rig.Aim(2, 1));
    EXPECT_EQ(rig.touch->SelectedGround(), rig.Field(2, 1));
    EXPECT_FALSE(rig.Field(2, 1)->HasBuilding());
    rig.TouchLift();
    EXPECT_TRUE(rig.Field(2, 1)->HasBuilding());
    EXPECT_EQ(log.Count(kStartSolving), 1);
}

TEST(PointerSelection, SmallMovesStillReleaseButADragNeverBuilds) {
    struct Case {
        bool touch;
        glm::vec2 move;
        bool builds;
    };
    const Case cases[] = {
        {false, {3, 3}, true},     // within the 5 px margin
        {false, {0, 120}, false},  // a drag that ends over another empty field
        {true, {12, 12}, true},    // within the 20 px margin
        {true, {0, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.touch ? "touch " : "mouse ") + std::to_string(c.move.y));
        BoardInputRig rig(c.touch);
        glm::vec2 p = rig.Aim(2, 2);
        InputCommon* input = c.touch ? static_cast<InputCommon*>(rig.touch) : rig.mouse;
        // Hover runs before the drag test in each frame, so the pointer rests a second frame.
        if (c.touch) {
            rig.TouchAt(p);
            rig.TouchAt(p + c.move);
            rig.TouchAt(p + c.move);
        } else {
            rig.MouseMove(p);
            rig.MousePress(p);
            rig.MouseMove(p + c.move);
            rig.MouseMove(p + c.move);
        }
        // A drag under way clears the highlight; a small move keeps it.
        EXPECT_EQ(input->SelectedGround(), c.builds ? rig.Field(2, 2) : nullptr);
        if (c.touch)
            rig.TouchLift();
        else
            rig.MouseRelease(p + c.move);
        EXPECT_EQ(BuildingCount(rig), c.builds ? 1 : 0);
        EXPECT_EQ(rig.mouse->DragDirection, DragDirection::none);
        EXPECT_EQ(rig.touch->DragDirection, DragDirection::none);
    }
}

TEST(PointerSelection, ABombOnOfferBombsABuildingOrIsThrownAwayOnAnEmptyField) {
    for (bool overBuilding : {true, false}) {
        SCOPED_TRACE(overBuilding ? "over a building" : "over an empty field");
        BoardInputRig rig;
        LogCapture log;
        BaseLogic* target = rig.PlaceBuilding(2, 2, 3);
        BracketLogic* bracket = target->GetBrackets().front().Get();
        Ref<GameObject> offered = rig.FrontPiece();
        rig.solver->DoSmartBomb = true;

        glm::vec2 p = overBuilding ? rig.Aim(2, 2) : rig.Aim(0, 0);
        rig.MouseMove(p);
        if (overBuilding) {
            ASSERT_NE(rig.mouse->SelectedBlock(), nullptr);
            EXPECT_EQ(rig.mouse->SelectedBlock()->GetBracket(), bracket);
            EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
        } else {
            EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(0, 0));
            EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
        }
        rig.MousePress(p);
        rig.MouseRelease(p);

        EXPECT_FALSE(rig.solver->DoSmartBomb);
        EXPECT_EQ(rig.Field(2, 2)->HasBuilding(), !overBuilding);
        EXPECT_EQ(bracket->WasBombed, overBuilding);
        EXPECT_FALSE(rig.Field(0, 0)->HasBuilding());
        // The front piece (the bomb) was taken and destroyed: the line moved on.
        EXPECT_FALSE(offered);
        EXPECT_NE(rig.FrontPiece(), nullptr);
        EXPECT_EQ(log.Count(kStartSolving), 0);
        EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
        EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
    }
}

TEST(PointerSelection, ABombedBuildingCannotBeHighlighted) {
    BoardInputRig rig;
    BaseLogic* target = rig.PlaceBuilding(2, 2, 2);
    target->GetBrackets().front()->WasBombed = true;
    rig.solver->DoSmartBomb = true;
    rig.MouseMove(rig.Aim(2, 2));
    EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
}

TEST(PointerSelection, ASolvingBoardClearsHighlightsAndIgnoresReleases) {
    BoardInputRig rig;
    // A full board without matches: the solve ends in game over and the server stays busy.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) rig.PlaceBuilding(r, c, 1, (r + c) % 2 ? BlockColor::B : BlockColor::R);
    rig.solver->DoSmartBomb = true;
    rig.MouseMove(rig.Aim(1, 1));
    ASSERT_NE(rig.mouse->SelectedBlock(), nullptr);

    rig.solver->StartSolving();
    ASSERT_TRUE(rig.solver->IsSolving());
    rig.MouseMove(rig.Aim(1, 1) + glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
    rig.MousePress(rig.Aim(1, 1));
    rig.MouseRelease(rig.Aim(1, 1));
    EXPECT_TRUE(rig.Field(1, 1)->HasBuilding());
    EXPECT_TRUE(rig.solver->DoSmartBomb);
}

TEST(PointerSelection, PauseStopsHoverAndReleaseButNotTheOrbit) {
    BoardInputRig rig;
    GameState* state = rig.state;
    state->Pause = true;
    glm::vec2 p = rig.Aim(2, 2);
    rig.MouseMove(p);
    EXPECT_EQ(rig.mouse->SelectedGround(), nullptr);
    rig.MousePress(p);
    rig.MouseRelease(p);
    EXPECT_EQ(BuildingCount(rig), 0);

    float yaw0 = rig.Yaw();
    rig.MousePress(p);
    rig.MouseMove(p + glm::vec2(40.0f, 0.0f));
    EXPECT_NEAR(rig.Yaw() - yaw0, 40.0f, 1e-2f);
}

TEST(PointerSelection, ReleasesWaitWhileATutorialLevelChanges) {
    BoardInputRig rig;
    TutorialManager::IsTransitioning = true;
    rig.Click(rig.Aim(2, 2));
    TutorialManager::IsTransitioning = false;
    EXPECT_EQ(BuildingCount(rig), 0);
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2));  // the highlight still follows
}

TEST(PointerSelection, DoubleTapFirstReleaseOnlyPreselects) {
    BoardInputRig rig;
    LogCapture log;
    GameState* state = rig.state;
    state->Pause = false;
    if (!state->IsDoubleTapInputOn()) state->ToggleDoubleTapInput();
    rig.Click(rig.Aim(3, 1));
    EXPECT_FALSE(rig.Field(3, 1)->HasBuilding());
    EXPECT_TRUE(rig.Field(3, 1)->IsSelected());
    EXPECT_EQ(log.Count(kStartSolving), 0);
    EXPECT_FALSE(Highlighted(rig, 3, 1));
    rig.Click(rig.Aim(3, 1));
    state->ToggleDoubleTapInput();  // stored: later tests start without it
    EXPECT_TRUE(rig.Field(3, 1)->HasBuilding());
    EXPECT_EQ(log.Count(kStartSolving), 1);
}

TEST(PointerSelection, AFieldThatGainsABuildingWhileHighlightedIsNotBuiltOver) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        BoardInputRig rig(touch);
        LogCapture log;
        // The field's near rim, which a building on it leaves uncovered.
        glm::vec2 p = glm::vec2(rig.camera->WorldToScreenPoint({10.0f, 0.0f, 25.4f}));
        InputCommon* input = touch ? static_cast<InputCommon*>(rig.touch) : rig.mouse;
        if (touch)
            rig.TouchAt(p);
        else
            rig.MouseMove(p);
        ASSERT_EQ(input->SelectedGround(), rig.Field(1, 3));
        // A board reset puts a preset building there while the pointer rests on it.
        BaseLogic* preset = rig.PlaceBuilding(1, 3, 2);
        if (touch) {
            rig.TouchLift();
        } else {
            rig.MouseMove(p);
            EXPECT_FALSE(Highlighted(rig, 1, 3));
            rig.MousePress(p);
            rig.MouseRelease(p);
        }
        EXPECT_EQ(rig.Field(1, 3)->GetBase(), preset);
        EXPECT_FALSE(preset->gameObject()->IsDestroyRequested());
        EXPECT_EQ(log.Count(kStartSolving), 0);
        EXPECT_EQ(input->SelectedGround(), nullptr);
    }
}

}  // namespace

namespace {

// Picking is the frame's dearest step: a resting pointer over a still board casts no ray, and a
// change of the pointer, the camera or the board casts again and follows it.
TEST(PointerSelection, HoverCastsOnlyWhenThePointerTheCameraOrTheBoardChanged) {
    BoardInputRig rig;
    glm::vec2 p = rig.Aim(1, 2);
    rig.MouseMove(p);
    for (int i = 0; i < 120; ++i) rig.Frame();  // let the production line settle
    ASSERT_EQ(rig.mouse->SelectedGround(), rig.Field(1, 2));
    unsigned long long casts = Physics::CastCount();
    for (int i = 0; i < 10; ++i) rig.Frame();
    EXPECT_EQ(Physics::CastCount(), casts);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"pointer", [&] { rig.MouseMove(p = rig.Aim(0, 4)); }},
        {"board", [&] { rig.PlaceBuilding(0, 4, 2); }},
        {"board cleared", [&] { rig.scene.Destroy(rig.Field(0, 4)->GetBase()->gameObject()); }},
        {"camera",
         [&] {
             rig.yaw->SetEulerAngles({0.0f, 180.0f, 0.0f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        GroundField* before = rig.mouse->SelectedGround();
        casts = Physics::CastCount();
        change.apply();
        rig.Frame();
        rig.Frame();
        EXPECT_GT(Physics::CastCount(), casts);
        // What a fresh pick finds now, and it must differ from before, or the change proved nothing.
        BoxCollider* fresh = InputCommon::PickAt(*rig.camera, p);
        GroundField* now = fresh ? fresh->gameObject()->GetComponentInParent<GroundField>() : nullptr;
        if (now && now->HasBuilding()) now = nullptr;
        EXPECT_NE(now, before);
        EXPECT_EQ(rig.mouse->SelectedGround(), now);
        casts = Physics::CastCount();
        for (int i = 0; i < 3; ++i) rig.Frame();
        EXPECT_EQ(Physics::CastCount(), casts);
    }
}

}  // namespace
