// The tutorial played by keys, pad, mouse and finger in the real start and game scenes: during a level
// the board keeps the arrows and Enter until Tab or the pad's Y brings the focus ring to NEXT and SKIP;
// the tilting step counts a drag up as it counts one down.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.h"
#include "gui/GameState.h"
#include "gui/MenuFocus.h"
#include "input/CameraSettings.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/gui/UiButton.h"
#include "tutorial/TutorialManager.h"

using namespace hr;

namespace {

class TutorialInput : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptHooks::Clear();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        SettingsStore::Instance()->DeleteAll();
        RegisterScenes(scene);
        scene.LoadSceneNow("Start");
        Settle();
        ASSERT_TRUE(ScriptHooks::PressButton("start"));
        Settle();
        ASSERT_NE(TutorialManager::Instance, nullptr);
        ASSERT_TRUE(TutorialManager::Instance->IsRunning());
        ASSERT_NE(MenuFocus::Instance, nullptr);
    }
    void TearDown() override {
        ScriptHooks::Clear();
        Input::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(1.0f / 60.0f);
            Input::BeginFrame();
        }
    }
    void Settle() {
        Frames(3);
        for (int i = 0; i < 1200 && !ScriptHooks::Unsettled().empty(); ++i) Frames(1);
    }
    void Key(hr::Key k) {
        Input::SetKey(k, true);
        Frames(1);
        Input::SetKey(k, false);
        Frames(1);
    }
    void Pad(PadButton b) {
        Input::SetPadButton(b, true);
        Frames(1);
        Input::SetPadButton(b, false);
        Frames(1);
    }
    std::string FocusedName() const {
        UiButton* b = MenuFocus::Instance->Focused();
        return b ? b->scriptName : "none";
    }
    std::string Board() const {
        std::string joined;
        for (const std::string& line : ScriptHooks::Section("board")) joined += line;
        return joined;
    }

    Scene scene;
};

TEST_F(TutorialInput, TabBringsTheRingToNextAndEnterPressesItWithoutBuilding) {
    Key(Key::Right);
    EXPECT_EQ(FocusedName(), "none") << "in play the arrows are the board's";
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "tutorial-next");
    Key(Key::Left);
    EXPECT_EQ(FocusedName(), "tutorial-skip");
    Key(Key::Right);
    EXPECT_EQ(FocusedName(), "tutorial-next");

    // Into the turning level, which keeps the board: an Enter that also built would show there.
    for (int level = 0; level < 3; ++level) {
        Key(Key::Enter);
        Settle();
    }
    ASSERT_EQ(TutorialManager::Instance->current, 3);
    const std::string board = Board();
    Key(Key::Enter);
    Settle();
    EXPECT_EQ(TutorialManager::Instance->current, 4);
    EXPECT_EQ(Board(), board);

    // Down leads off the overlay: the ring goes and the board has its keys again.
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "none");
}

TEST_F(TutorialInput, ThePadsYFocusesNextAndASkipsFromSkip) {
    Pad(PadButton::DpadLeft);
    EXPECT_EQ(FocusedName(), "none");
    Pad(PadButton::Y);
    EXPECT_EQ(FocusedName(), "tutorial-next");
    Pad(PadButton::DpadLeft);
    ASSERT_EQ(FocusedName(), "tutorial-skip");
    Pad(PadButton::A);
    Settle();
    EXPECT_FALSE(TutorialManager::Instance->IsRunning()) << "SKIP ends the tutorial";
}

// A modest drag, under a fifth of the screen's height, up or down, by mouse or by finger, tilts the
// camera far enough. Mouse and finger tilt by different degrees per pixel, so each drags 18 degrees.
TEST_F(TutorialInput, TiltingCountsAModestDragEitherWayByMouseOrFinger) {
    struct Case {
        bool finger;
        float dy;
    };
    const Case cases[] = {{false, -180.0f}, {false, 180.0f}, {true, -90.0f}, {true, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.finger ? "finger " : "mouse ") + (c.dy < 0 ? "up" : "down"));
        Input::SetTouchDevice(c.finger);
        TutorialManager::Instance->StartTutorial();
        CameraSettings::Instance->ResetView();
        Settle();
        for (int level = 0; level < 4; ++level) {
            ASSERT_TRUE(ScriptHooks::PressButton("tutorial-next"));
            Settle();
        }
        ASSERT_EQ(TutorialManager::Instance->current, 4) << "the tilting level";
        // Beside the board, below it for a drag up and above the line for one down.
        glm::vec2 from(60.0f, c.dy < 0 ? 1800.0f : 1450.0f);
        auto point = [&](glm::vec2 p, bool down, bool began, bool ended) {
            if (c.finger)
                Input::SetTouch(down ? 1 : 0, p, began, ended);
            else {
                Input::SetMousePosition(p);
                Input::SetMouseButton(0, down);
            }
            Frames(1);
        };
        point(from, true, true, false);
        for (int i = 1; i <= 10; ++i) point(from + glm::vec2(0.0f, c.dy * i / 10.0f), true, false, false);
        point(from + glm::vec2(0.0f, c.dy), false, false, true);
        Frames(5);
        EXPECT_EQ(TutorialManager::Instance->current, 5);
        Settle();
    }
}

// A camera turned in one game (or while watching one) does not carry into the tutorial, the next game
// or the title: each opens on the start view.
TEST_F(TutorialInput, EveryEntryOpensOnTheStartView) {
    struct Case {
        const char* name;
        void (*enter)();
    };
    const Case cases[] = {
        {"tutorial", [] { TutorialManager::Instance->StartTutorial(); }},
        {"new game", [] { GameState::Instance->StartNewGame(); }},
        {"title", [] { GameState::Instance->ResetBoardForTitle(); }},
    };
    CameraSettings* cam = CameraSettings::Instance;
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(GameState::Instance, nullptr);
    GameObject* pitch = cam->gameObject()->GetParent();
    ASSERT_NE(pitch, nullptr);
    GameObject* yaw = pitch->GetParent();
    ASSERT_NE(yaw, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yaw->SetEulerAngles({0.0f, cam->StartYaw + 130.0f, 0.0f});
        pitch->SetLocalEulerAngles({cam->StartPitch + 30.0f, 0.0f, 0.0f});
        c.enter();
        Settle();
        EXPECT_NEAR(pitch->GetLocalEulerAngles().x, cam->StartPitch, 0.01f);
        EXPECT_NEAR(std::remainder(yaw->GetEulerAngles().y - cam->StartYaw, 360.0f), 0.0f, 0.01f);
    }
}

}  // namespace
