// Drag classification of the mouse and touch variants, and the camera orbit it drives.
#include <gtest/gtest.h>

#include "gui/GameState.h"

#include <cmath>
#include <string>

#include "InputTestRig.h"
#include "platform/EditorValues.h"
#include "platform/gui/UiBlocker.h"
#include "platform/gui/UiBuilder.h"
#include "platform/gui/UiEventSystem.h"

using namespace hr;
using hr::testing::InputTestRig;

namespace {

// Turn from one yaw to another the short way round, from -180 up to but not including 180, so a
// yaw that passes 360 still compares cleanly. From 350 to 10: -340 + 540 = 200, and 200 - 180 =
// 20. The 540 keeps the fmod operand positive for differences down to -540; below that the result
// would leave the range.
float AngleDelta(float from, float to) {
    return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
}

enum class Device { Mouse, Touch };

// One press and one move. `split` goes into SplitInputAxis, and `expected` also decides which of
// the two angles may change.
struct DragCase {
    const char* name;
    Device device;
    bool split;
    glm::vec2 move;  // from the press point
    DragDirection expected;
};

// The button test hands this same point to its button as the position, so the press there and the
// button have to move together.
const glm::vec2 kStart{500.0f, 900.0f};

// Presses at kStart and moves by `move`; returns the rig's input variant in use.
InputCommon* PressAndMove(InputTestRig& rig, Device device, glm::vec2 move) {
    // The pointer goes to kStart before the press, so travel from wherever it was before cannot
    // count towards the drag.
    if (device == Device::Mouse) {
        rig.MouseMove(kStart);
        rig.MousePress(kStart);
        rig.MouseMove(kStart + move);
        return rig.mouse;
    }
    // A touch has no hovering: the first contact is the press and the second the motion. Like the
    // mouse branch, this leaves the press held, so a caller that needs the drag to end must
    // release it.
    rig.TouchAt(kStart);
    rig.TouchAt(kStart + move);
    return rig.touch;
}

TEST(DragOrbit, ClassificationAndTheCameraMotionItAllows) {
    // The margin is judged per axis, not by distance: (4, -4) is about 5.7 long and still no drag
    // for the mouse. The variants also differ on the same move: (25, -60) is vertical for the
    // mouse, which compares the axes, but horizontal for touch, where a sideways motion past the
    // margin is enough.
    const DragCase cases[] = {
        {"mouse inside margin", Device::Mouse, true, {3, -2}, DragDirection::none},
        {"mouse diagonal, no axis past margin", Device::Mouse, true, {4, -4}, DragDirection::none},
        {"mouse larger axis wins", Device::Mouse, true, {25, -60}, DragDirection::vertical},
        {"mouse horizontal", Device::Mouse, true, {60, 10}, DragDirection::horizontal},
        {"mouse equal axes go horizontal", Device::Mouse, true, {-30, 30}, DragDirection::horizontal},
        {"mouse unsplit", Device::Mouse, false, {4, -4}, DragDirection::any},
        {"touch inside margin", Device::Touch, true, {15, 10}, DragDirection::none},
        {"touch diagonal, no axis past margin", Device::Touch, true, {15, -15}, DragDirection::none},
        {"touch horizontal first", Device::Touch, true, {25, -60}, DragDirection::horizontal},
        {"touch vertical", Device::Touch, true, {10, 70}, DragDirection::vertical},
        {"touch unsplit", Device::Touch, false, {15, -15}, DragDirection::any},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so neither a held direction nor turned angles carry over into
        // the next one.
        InputTestRig rig(c.device == Device::Touch);
        rig.mouse->SplitInputAxis = rig.touch->SplitInputAxis = c.split;
        float yaw0 = rig.Yaw(), pitch0 = rig.Pitch();
        InputCommon* input = PressAndMove(rig, c.device, c.move);
        EXPECT_EQ(input->DragDirection, c.expected);

        // `any` drives both angles, a split direction just its own, and `none` leaves both alone.
        bool yaws = c.expected == DragDirection::horizontal || c.expected == DragDirection::any;
        bool pitches = c.expected == DragDirection::vertical || c.expected == DragDirection::any;
        // Degrees per pixel, which must match the tuning the rig's components start with. The
        // whole move counts, margin included: touch (25, -60) yaws by 25 * 0.5 = 12.5, and mouse
        // (25, -60) pitches by -60 * 0.1 = -6.
        float yawSpeed = c.device == Device::Mouse ? 1.0f : 0.5f;
        float pitchSpeed = c.device == Device::Mouse ? 0.1f : 0.2f;
        EXPECT_NEAR(AngleDelta(yaw0, rig.Yaw()), yaws ? c.move.x * yawSpeed : 0.0f, 1e-2f);
        EXPECT_NEAR(rig.Pitch() - pitch0, pitches ? c.move.y * pitchSpeed : 0.0f, 1e-2f);
    }
}

TEST(DragOrbit, ADirectionHoldsUntilTheReleaseForBothVariants) {
    for (Device device : {Device::Mouse, Device::Touch}) {
        SCOPED_TRACE(device == Device::Mouse ? "mouse" : "touch");
        InputTestRig rig(device == Device::Touch);
        InputCommon* input = PressAndMove(rig, device, {0, 60});
        ASSERT_EQ(input->DragDirection, DragDirection::vertical);
        float yaw0 = rig.Yaw();
        // A wide sideways motion later in the same drag does not turn the yaw.
        if (device == Device::Mouse)
            rig.MouseMove(kStart + glm::vec2(300, 60));
        else
            rig.TouchAt(kStart + glm::vec2(300, 60));
        // The second step is (300, 0), purely sideways. Classified afresh it would be horizontal
        // and turn the yaw by 300 degrees with the mouse or 150 by touch.
        EXPECT_EQ(input->DragDirection, DragDirection::vertical);
        EXPECT_NEAR(AngleDelta(yaw0, rig.Yaw()), 0.0f, 1e-3f);
        if (device == Device::Mouse)
            rig.MouseRelease(kStart + glm::vec2(300, 60));
        else
            rig.TouchLift();
        EXPECT_EQ(input->DragDirection, DragDirection::none);
    }
}

TEST(DragOrbit, MovingWithoutAPressNeverDrags) {
    InputTestRig rig;
    float yaw0 = rig.Yaw();
    rig.MouseMove(kStart);
    rig.MouseMove(kStart + glm::vec2(200, 200));
    EXPECT_EQ(rig.mouse->DragDirection, DragDirection::none);
    EXPECT_NEAR(AngleDelta(yaw0, rig.Yaw()), 0.0f, 1e-3f);
}

TEST(DragOrbit, PitchStopsAtTheLimitsAndYawHasNone) {
    InputTestRig rig;
    rig.MouseMove(kStart);
    rig.MousePress(kStart);
    rig.MouseMove(kStart + glm::vec2(0, 2000));  // +200 degrees asked
    // 2000 * 0.1 = 200 degrees on top of the start pitch, cut off at the lower limit of 90.
    EXPECT_NEAR(rig.Pitch(), 90.0f, 1e-2f);
    rig.MouseMove(kStart + glm::vec2(0, -1000));  // -300 degrees asked
    // The step is measured from the last position, so it is -3000 pixels and not -1000. It starts
    // from the stopped 90, with no memory of the degrees cut off before.
    EXPECT_NEAR(rig.Pitch(), 15.0f, 1e-2f);
    rig.MouseRelease(kStart + glm::vec2(0, -1000));

    float yaw0 = rig.Yaw();
    // A new press is needed here: the earlier drag was held as vertical and would not have turned
    // the yaw.
    rig.MousePress(kStart);
    rig.MouseMove(kStart + glm::vec2(500, 0));
    rig.MouseMove(kStart + glm::vec2(900, 0));
    // Steps of 500 and 400 pixels add up to 900 degrees. The yaw reads back wrapped, so the
    // expected turn is reduced by the same function.
    EXPECT_NEAR(AngleDelta(yaw0, rig.Yaw()), AngleDelta(0.0f, 900.0f), 1e-2f);
}

TEST(DragOrbit, InvertedPitchAndASignedUpperLimit) {
    InputTestRig rig(true);
    rig.touch->InvertTouchPitch = true;
    rig.TouchAt(kStart);
    rig.TouchAt(kStart + glm::vec2(0, 100));
    // 100 pixels at 0.2 degrees each, subtracted from the start pitch of 45 because of the
    // inversion.
    EXPECT_NEAR(rig.Pitch(), 45.0f - 20.0f, 1e-2f);
    rig.TouchLift();

    // A limit below the horizon: an angle of -20 must read as -20, not as 340 past the lower limit.
    rig.settings->CameraUpLimit = -30.0f;
    rig.TouchAt(kStart);
    rig.TouchAt(kStart + glm::vec2(0, 225));  // 25 - 45 = -20
    EXPECT_NEAR(rig.Pitch(), -20.0f, 1e-2f);
    rig.TouchAt(kStart + glm::vec2(0, 325));  // another -20, stopped at -30
    EXPECT_NEAR(rig.Pitch(), -30.0f, 1e-2f);
}

TEST(DragOrbit, APressOnAButtonNeverOrbitsButOneOnABlockerDoes) {
    // Sliding off a held button cancels the button; the camera behind it must stay put. A full-screen
    // blocker such as the pause dim still lets the orbit through, and so does the paused game behind
    // it (the pause screen, or game over, where the player turns round to look at the city).
    for (Device device : {Device::Mouse, Device::Touch}) {
        for (bool onButton : {true, false}) {
            SCOPED_TRACE(std::string(device == Device::Mouse ? "mouse" : "touch") +
                         (onButton ? " on a button" : " on a blocker"));
            InputTestRig rig(device == Device::Touch);
            rig.scene.CreateObject("Events")->AddComponent<UiEventSystem>();
            GameState* state = rig.scene.CreateObject("GameFlow")->AddComponent<GameState>();
            // The orbit has to work while the game is paused, so the test first makes sure that it
            // really starts that way.
            ASSERT_TRUE(state->Pause);
            UiBuilder ui{rig.scene};
            // The dim is there in both cases; the button is its child, so the only difference is
            // what lies under the press.
            GameObject* dim = ui.Fill("Dim", nullptr);
            dim->AddComponent<UiBlocker>();
            int clicks = 0;
            if (onButton)
                ui.Button("Button", dim, {0.0f, 0.0f}, kStart, {200.0f, 100.0f}, "OK", [&] { ++clicks; });
            float yaw0 = rig.Yaw(), pitch0 = rig.Pitch();
            InputCommon* input = PressAndMove(rig, device, {60, 0});
            if (device == Device::Mouse)
                rig.MouseMove(kStart + glm::vec2(60, 80));
            else
                rig.TouchAt(kStart + glm::vec2(60, 80));
            // The first step of (60, 0) settles the direction as horizontal on the blocker. The
            // second adds 80 pixels of height, which the held direction keeps away from the pitch.
            EXPECT_EQ(input->DragDirection, onButton ? DragDirection::none : DragDirection::horizontal);
            EXPECT_NEAR(AngleDelta(yaw0, rig.Yaw()),
                        onButton ? 0.0f : 60.0f * (device == Device::Mouse ? 1.0f : 0.5f), 1e-2f);
            EXPECT_NEAR(rig.Pitch(), pitch0, 1e-2f);
            if (device == Device::Mouse)
                rig.MouseRelease(kStart + glm::vec2(60, 80));
            else
                rig.TouchLift();
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(input->DragDirection, DragDirection::none);
        }
    }
}

// The mouse variant runs wherever there is no Android; the touch variant on Android and wherever a
// touch screen is known, beside the mouse on a touch laptop.
TEST(DragOrbit, ThePlatformsVariantsRun) {
    for (bool android : {false, true})
        for (bool touchScreen : {false, true}) {
            InputTestRig rig(android);
            Input::SetTouchDevice(touchScreen);
            // The mouse depends on the platform alone; a known touch screen adds the touch variant
            // without switching the mouse off.
            EXPECT_EQ(rig.mouse->IsEnabled(), !android);
            EXPECT_EQ(InputTouch::Runs(), android || touchScreen);
        }
}

}  // namespace

namespace {

// `--set` reaches the tuning of each input and camera component before it wakes.
TEST(DragOrbit, CommandLineOverridesReachTheComponents) {
    const char* assignments[] = {"InputMouse.DragMargin=9",          "InputTouch.DragMargin=33",
                                 "InputTouch.InvertTouchPitch=true", "InputMouse.SplitInputAxis=false",
                                 "CameraSettings.CameraUpLimit=20",  "InputMouse.KeyboardYawSpeed=45"};
    std::string error;
    for (const char* assignment : assignments)
        ASSERT_TRUE(EditorValues::Instance().AddOverride(assignment, error)) << assignment << ": " << error;
    {
        // The rig is built after the overrides are registered, since its components take them up
        // as they are created. The inner scope ends its life before they are cleared.
        InputTestRig rig;
        EXPECT_FLOAT_EQ(rig.mouse->DragMargin, 9.0f);
        EXPECT_FLOAT_EQ(rig.touch->DragMargin, 33.0f);
        EXPECT_TRUE(rig.touch->InvertTouchPitch);
        EXPECT_FALSE(rig.mouse->SplitInputAxis);
        EXPECT_FLOAT_EQ(rig.settings->CameraUpLimit, 20.0f);
        EXPECT_FLOAT_EQ(rig.mouse->KeyboardYawSpeed, 45.0f);
        // The same field on the other component keeps its 90: an override applies to the component
        // named before the dot, not to every one that has such a field.
        EXPECT_FLOAT_EQ(rig.touch->KeyboardYawSpeed, 90.0f);
    }
    // The overrides sit in a shared instance that outlives the rig, and left there they would
    // change the tuning in later tests.
    EditorValues::Instance().ClearOverrides();
    // A value that does not parse as the field's type is refused when it is added, before any
    // component exists to receive it.
    EXPECT_FALSE(EditorValues::Instance().AddOverride("InputMouse.DragMargin=wide", error));
}

}  // namespace
