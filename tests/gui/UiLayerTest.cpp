// The GUI layer on its own: panel transitions, pointer presses on buttons, covering, and the
// "pointer over GUI" answer the board's input relies on.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiBlocker.h"
#include "platform/gui/UiBuilder.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/gui/UiPanel.h"

using namespace hr;

namespace {

class UiLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        scene.CreateObject("Events")->AddComponent<UiEventSystem>();
        screen = ui.Fill("Screen", nullptr);
        panel = screen->AddComponent<UiPanel>();
        panel->duration = 0.25f;
        // A 200 x 100 button centred at (540, 960) on a 1080 x 1920 screen.
        button = ui.Button("Button", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, "OK",
                           [this] { ++clicks; });
    }
    void TearDown() override { Input::Reset(); }

    void Frame() {
        scene.Frame(1.0f / 60.0f);
        Input::BeginFrame();
    }
    void Seconds(float s) {
        for (float t = 0.0f; t < s; t += 1.0f / 60.0f) Frame();
    }
    // Mouse press at a, release at b, one frame each.
    void Click(glm::vec2 a, glm::vec2 b) {
        Input::SetMousePosition(a);
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMousePosition(b);
        Input::SetMouseButton(0, false);
        Frame();
    }

    Scene scene;
    UiBuilder ui{scene};
    GameObject* screen = nullptr;
    UiPanel* panel = nullptr;
    UiButton* button = nullptr;
    int clicks = 0;
};

const glm::vec2 OnButton{540.0f, 960.0f};
const glm::vec2 OffButton{540.0f, 300.0f};

TEST_F(UiLayerTest, PanelSlidesAndFadesInAndOut) {
    panel->SetShownInstantly(false);
    EXPECT_FALSE(screen->ActiveSelf());
    panel->Show();
    auto* rect = screen->GetComponent<UiRect>();
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_LT(rect->alpha, 0.05f);
    Frame();
    EXPECT_TRUE(panel->IsTransitioning());
    EXPECT_GT(rect->alpha, 0.0f);
    Seconds(0.3f);
    EXPECT_FALSE(panel->IsTransitioning());
    EXPECT_FLOAT_EQ(rect->alpha, 1.0f);
    EXPECT_EQ(rect->shift, glm::vec2(0.0f));

    panel->Hide();
    Frame();
    EXPECT_TRUE(panel->IsHiding());
    EXPECT_FALSE(button->IsInteractable());  // a screen on its way out takes no presses
    EXPECT_TRUE(screen->ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_FALSE(panel->IsTransitioning());
}

TEST_F(UiLayerTest, PulseLeavesAndComesBack) {
    panel->Pulse();
    Seconds(0.15f);
    EXPECT_TRUE(panel->IsTransitioning());
    Seconds(0.6f);
    EXPECT_FALSE(panel->IsTransitioning());
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FLOAT_EQ(screen->GetComponent<UiRect>()->alpha, 1.0f);
}

// A hidden panel shown and pulsed in the same frame stands at 0 with its re-show pending: it must
// still come back instead of staying invisible and "moving" for ever.
TEST_F(UiLayerTest, PulseRightAfterShowStillComesBack) {
    panel->SetShownInstantly(false);
    panel->Show();
    panel->Pulse();
    Seconds(0.6f);
    EXPECT_FALSE(panel->IsTransitioning());
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FLOAT_EQ(screen->GetComponent<UiRect>()->alpha, 1.0f);
}

TEST_F(UiLayerTest, AClickNeedsPressAndReleaseOnTheButton) {
    struct Case {
        const char* name;
        glm::vec2 press, release;
        int clicks;
    };
    const Case cases[] = {{"on and on", OnButton, OnButton, 1},
                          {"slid off", OnButton, OffButton, 0},
                          {"slid on", OffButton, OnButton, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Click(c.press, c.release);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(UiLayerTest, TouchPressesButtonsToo) {
    Input::SetTouch(1, OnButton, true, false);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    Input::SetTouch(1, OnButton, false, true);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayerTest, PointerOverGuiCoversThePressUntilAfterItsRelease) {
    Input::SetMousePosition(OffButton);
    Frame();
    EXPECT_FALSE(UiEventSystem::IsPointerOverGui());  // the board is free here
    Input::SetMousePosition(OnButton);
    EXPECT_TRUE(UiEventSystem::IsPointerOverGui());
    Input::SetMouseButton(0, true);
    Frame();
    // Dragged off the button and released over the board: the release still belongs to the GUI.
    Input::SetMousePosition(OffButton);
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_TRUE(UiEventSystem::IsPointerOverGui());
    Frame();
    EXPECT_FALSE(UiEventSystem::IsPointerOverGui());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiLayerTest, ACoveredButtonTakesNoPressFromPointerOrScript) {
    GameObject* cover = ui.Fill("Cover", nullptr, 1);
    cover->AddComponent<UiBlocker>();
    Click(OnButton, OnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UiEventSystem::PressFromScript(button));
    EXPECT_TRUE(UiEventSystem::IsPointerOverGui());
    // Uncovered, both paths press it.
    cover->SetActive(false);
    EXPECT_TRUE(UiEventSystem::PressFromScript(button));
    Click(OnButton, OnButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiLayerTest, ScriptPressesNeedAShownInteractableButton) {
    button->interactable = false;
    EXPECT_FALSE(UiEventSystem::PressFromScript(button));
    button->interactable = true;
    screen->SetActive(false);
    EXPECT_FALSE(UiEventSystem::PressFromScript(button));
    EXPECT_FALSE(UiEventSystem::PressFromScript(nullptr));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiLayerTest, LayoutFollowsAnchorsOnOtherScreens) {
    // A desktop window wider than tall keeps proportions: scaled by the height, centred by the anchor.
    Input::SetScreenSize(1920, 1080);
    ScreenRect r = button->GetComponent<UiRect>()->Resolve();
    EXPECT_NEAR(r.Center().x, 960.0f, 0.01f);
    EXPECT_NEAR(r.Center().y, 540.0f, 0.01f);
    EXPECT_NEAR(r.Size().x, 200.0f * 1080.0f / 1920.0f, 0.01f);
}

}  // namespace
