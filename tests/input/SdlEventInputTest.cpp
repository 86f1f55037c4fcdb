// The pointer and pad paths from SDL's own event queue to the board and the menus: touches and the
// mouse events SDL makes from them (and the other way round) act once, a hot-plugged virtual game
// controller moves the cursor, places, orbits, rumbles and walks the menus, and a lost focus pauses.
#include <SDL.h>
#include <gtest/gtest.h>

#include "BoardInputRig.h"
#include "app/SdlInput.h"
#include "gui/GameState.h"
#include "gui/GuiTestScene.h"
#include "gui/MenuFocus.h"
#include "platform/Log.h"
#include "platform/gui/UiButton.h"

using namespace hr;
using hr::testing::BoardInputRig;

namespace {

constexpr const char* kStartSolving = "SolverServer: Start solving.";

// SDL's event queue and the translation of its events, for a 1080 x 1920 window.
struct SdlQueue {
    SdlInput input;
    SdlQueue() {
        EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        input.SetSizes({1080, 1920}, {1080, 1920});
    }
    ~SdlQueue() { SDL_Quit(); }
    // What the window does at the start of a frame: drain the queue into Input.
    void Drain() {
        input.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e);
    }
};

void PushFinger(Uint32 type, SDL_TouchID device, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = 1;
    e.tfinger.x = p.x / 1080.0f;
    e.tfinger.y = p.y / 1920.0f;
    SDL_PushEvent(&e);
}

void PushMouseButton(Uint32 type, Uint32 which, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

void PushMouseMotion(Uint32 which, glm::vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

int BuildingCount(const BoardInputRig& rig) {
    int count = 0;
    for (GroundField* field : rig.grid->GetGroundFields()) count += field->HasBuilding() ? 1 : 0;
    return count;
}

// A touch laptop: a tap arrives as a touch plus the mouse events SDL makes from it; a click arrives
// as mouse events plus the touch SDL makes from them. Either way one piece is placed, where it was
// aimed, by the variant of the device that was really used.
TEST(SdlEventInput, ATouchAndItsSynthesisedMouseEventBuildOnce) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "tap" : "click");
        SdlQueue sdl;
        BoardInputRig rig;  // a desktop: not Android
        LogCapture log;
        EXPECT_FALSE(Input::HasTouchDevice());
        glm::vec2 resting(40.0f, 1800.0f);  // the mouse pointer rests in the sky
        PushMouseMotion(0, resting);
        rig.Frame([&] { sdl.Drain(); });
        glm::vec2 p = rig.Aim(1, 3);
        SDL_TouchID realTouch = 7;
        Uint32 realMouse = 0;
        if (touch) {
            PushFinger(SDL_FINGERDOWN, realTouch, p);
            PushMouseMotion(SDL_TOUCH_MOUSEID, p);
            PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, p);
        } else {
            PushMouseMotion(realMouse, p);
            PushMouseButton(SDL_MOUSEBUTTONDOWN, realMouse, p);
            PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, p);
        }
        rig.Frame([&] { sdl.Drain(); });
        if (touch) {
            EXPECT_TRUE(Input::HasTouchDevice()) << "a real touch makes the touch variant run";
            EXPECT_EQ(Input::MousePosition(), resting) << "the synthesised mouse motion is dropped";
            EXPECT_EQ(rig.touch->SelectedGround(), rig.Field(1, 3));
            EXPECT_EQ(rig.mouse->SelectedGround(), nullptr) << "one highlight, the finger's";
        } else {
            EXPECT_EQ(Input::TouchCount(), 0) << "the synthesised touch is dropped";
            EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(1, 3));
        }
        if (touch) {
            PushFinger(SDL_FINGERUP, realTouch, p);
            PushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, p);
        } else {
            PushMouseButton(SDL_MOUSEBUTTONUP, realMouse, p);
            PushFinger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, p);
        }
        for (int i = 0; i < 3; ++i) rig.Frame([&] { sdl.Drain(); });
        EXPECT_TRUE(rig.Field(1, 3)->HasBuilding());
        EXPECT_EQ(BuildingCount(rig), 1);
        EXPECT_EQ(log.Count(kStartSolving), 1);
    }
}

// Without a touch screen the touch variant stays idle, as it always was on a desktop.
TEST(SdlEventInput, TheTouchVariantRunsOnlyWhereTouchesExist) {
    BoardInputRig rig;
    EXPECT_FALSE(InputTouch::Runs());
    rig.Tap(rig.Aim(2, 1));  // touch state set by hand, as no real device would
    EXPECT_FALSE(rig.Field(2, 1)->HasBuilding());
    Input::SetTouchDevice(true);
    EXPECT_TRUE(InputTouch::Runs());
    rig.Tap(rig.Aim(2, 1));
    EXPECT_TRUE(rig.Field(2, 1)->HasBuilding());
}

// A virtual controller attached to SDL: its events come through the controller subsystem exactly
// as a USB pad's do, and it records the rumble it is asked for.
struct VirtualPad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    Uint16 lastRumble = 0;
    int rumbles = 0;

    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16) {
            static_cast<VirtualPad*>(self)->lastRumble = low;
            ++static_cast<VirtualPad*>(self)->rumbles;
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(v * 32767.0f));
    }
};

struct PadQueue : SdlQueue {
    PadQueue() {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input.StartControllers();
    }
};

TEST(SdlEventInput, AHotPluggedPadMovesTheCursorPlacesAndOrbits) {
    PadQueue sdl;
    BoardInputRig rig;
    LogCapture log;
    auto frame = [&] { rig.Frame([&] { sdl.Drain(); }); };
    auto press = [&](VirtualPad& pad, SDL_GameControllerButton b) {
        pad.Button(b, true);
        frame();
        pad.Button(b, false);
        frame();
    };
    frame();
    EXPECT_EQ(Input::PadCount(), 0);
    {
        VirtualPad pad;
        ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
        frame();
        ASSERT_EQ(Input::PadCount(), 1) << "plugged in while the game runs";
        EXPECT_EQ(log.Count("Game controller connected: Test Pad"), 1);

        press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);  // the first step only shows the cursor mid-board
        ASSERT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2));
        press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        GroundField* afterDpad = rig.mouse->SelectedGround();
        ASSERT_NE(afterDpad, nullptr);
        EXPECT_NE(afterDpad, rig.Field(2, 2));
        // The left stick steps once per push, like the d-pad.
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
        frame();
        frame();
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
        frame();
        frame();
        EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2)) << "one step back to the middle";

        press(pad, SDL_CONTROLLER_BUTTON_A);
        EXPECT_TRUE(rig.Field(2, 2)->HasBuilding());
        EXPECT_EQ(log.Count(kStartSolving), 1);

        // The right stick orbits while held, and stops at rest.
        float yaw = rig.Yaw(), pitch = rig.Pitch();
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -1.0f);
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_NE(rig.Yaw(), yaw);
        EXPECT_GT(rig.Pitch(), pitch) << "pushed up tilts like W";
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.1f);  // inside the dead zone
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
        frame();
        yaw = rig.Yaw();
        frame();
        EXPECT_FLOAT_EQ(rig.Yaw(), yaw);

        // A rumble request reaches the pad's motor.
        Input::Rumble(1.0f, 100);
        frame();
        EXPECT_EQ(pad.rumbles, 1);
        EXPECT_EQ(pad.lastRumble, 0xFFFF);

        pad.Unplug();
        frame();
        EXPECT_EQ(Input::PadCount(), 0);
        EXPECT_EQ(sdl.input.OpenPads(), 0);
        EXPECT_EQ(log.Count("Game controller disconnected"), 1);
    }
}

// The title and pause screens walked with the pad: a ring marks the focus, A presses, Start pauses
// and B goes back, and the A that resumes the game does not also place a piece.
TEST(SdlEventInput, MenusAreWalkedWithThePad) {
    PadQueue sdl;
    test::GuiTestScene gui;
    auto frame = [&] {
        Input::BeginFrame();
        sdl.Drain();
        gui.scene.Frame(1.0f / 60.0f);
    };
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    auto press = [&](SDL_GameControllerButton b) {
        pad.Button(b, true);
        frame();
        pad.Button(b, false);
        frame();
        gui.Settle();
    };
    frame();
    ASSERT_NE(MenuFocus::Instance, nullptr);
    EXPECT_EQ(MenuFocus::Instance->Focused(), nullptr) << "no ring until a key is used";
    press(SDL_CONTROLLER_BUTTON_A);
    UiButton* start = MenuFocus::Instance->Focused();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->scriptName, "start") << "the screen's main button has the focus first";
    GameObject* ring = gui.scene.FindObject("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_EQ(ring->GetParent(), start->gameObject());

    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(MenuFocus::Instance->Focused(), nullptr);
    EXPECT_EQ(MenuFocus::Instance->Focused()->scriptName, "options");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(gui.Screen(), "OpenMenue");
    press(SDL_CONTROLLER_BUTTON_B);  // back closes the options
    EXPECT_EQ(gui.Screen(), "OpenMenue");
    EXPECT_FALSE(gui.Shown("OptionsPane"));

    // The pointer moving takes the ring away.
    Input::BeginFrame();
    Input::SetMousePosition({500.0f, 700.0f});
    gui.scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(MenuFocus::Instance->Focused(), nullptr);
    EXPECT_FALSE(ring->ActiveInHierarchy());

    ASSERT_TRUE(gui.Press("start"));
    GameState* state = GameState::Instance;
    ASSERT_FALSE(state->Pause);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(MenuFocus::Instance->Focused(), nullptr) << "in play the d-pad is the board's";
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(state->Pause);
    EXPECT_EQ(gui.Screen(), "PauseGame");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_NE(MenuFocus::Instance->Focused(), nullptr);
    EXPECT_EQ(MenuFocus::Instance->Focused()->scriptName, "resume");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(state->Pause);
    EXPECT_EQ(gui.Screen(), "StartGame");
    // Start pauses and Start resumes.
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(state->Pause);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(state->Pause);
}

// Keyboard: Tab walks every reachable button in reading order and comes round again; Shift+Tab back.
TEST(SdlEventInput, TabWalksEveryReachableButton) {
    test::GuiTestScene gui;
    auto key = [&](Key k) {
        Input::SetKey(k, true);
        gui.Frames(1);
        Input::SetKey(k, false);
        gui.Frames(1);
    };
    std::vector<UiButton*> all = MenuFocus::Instance->Candidates();
    ASSERT_GE(all.size(), 4u);
    key(Key::Tab);
    UiButton* first = MenuFocus::Instance->Focused();
    ASSERT_NE(first, nullptr);
    std::vector<UiButton*> seen{first};
    for (size_t i = 0; i < all.size(); ++i) {
        key(Key::Tab);
        seen.push_back(MenuFocus::Instance->Focused());
    }
    EXPECT_EQ(seen.back(), first) << "round again after every button";
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), all.size());
    // Shift+Tab goes back to the one before.
    key(Key::Tab);
    UiButton* second = MenuFocus::Instance->Focused();
    Input::SetKey(Key::Shift, true);
    key(Key::Tab);
    Input::SetKey(Key::Shift, false);
    EXPECT_EQ(MenuFocus::Instance->Focused(), first);
    EXPECT_NE(second, first);
    key(Key::Enter);
    EXPECT_NE(gui.Screen(), "ReturnToTitel") << "Enter pressed the focused button";
}

// Losing the focus pauses a game in play when the option is on; never a paused game, never with it off.
TEST(SdlEventInput, FocusLossPausesAGameInPlay) {
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        test::GuiTestScene gui;
        GameState* state = GameState::Instance;
        EXPECT_TRUE(state->IsFocusPauseOn()) << "on by default";
        if (!option) {
            ASSERT_TRUE(gui.Press("options"));
            ASSERT_TRUE(gui.Press("focus-pause"));
            ASSERT_TRUE(gui.Press("options"));
        }
        EXPECT_EQ(state->IsFocusPauseOn(), option);
        ASSERT_TRUE(gui.Press("start"));
        ASSERT_FALSE(state->Pause);
        Input::SetFocusLost();
        gui.Frames(1);
        gui.Settle();
        EXPECT_EQ(state->Pause, option);
        EXPECT_EQ(gui.Screen(), option ? "PauseGame" : "StartGame");
        if (option) {
            Input::SetFocusLost();  // again while paused: it stays paused
            gui.Frames(1);
            gui.Settle();
            EXPECT_TRUE(state->Pause);
        }
    }
}

// The rumble option gates every request and is kept in the store.
TEST(SdlEventInput, RumbleOptionIsStoredAndSilencesThePad) {
    test::GuiTestScene gui;
    GameState* state = GameState::Instance;
    float strength = 0.0f;
    int ms = 0;
    state->Rumble(0.5f, 100);
    EXPECT_TRUE(Input::TakeRumble(strength, ms));
    EXPECT_FLOAT_EQ(strength, 0.5f);
    ASSERT_TRUE(gui.Press("options"));
    ASSERT_TRUE(gui.Press("rumble"));
    EXPECT_FALSE(state->IsRumbleOn());
    EXPECT_EQ(SettingsStore::Instance()->GetInt(GameState::RumbleKey), 0);
    EXPECT_EQ(ScriptHooks::Line("options", ""),
              "sound 1 music 1 doubletap 0 undo 0 preview 1 rumble 0 focuspause 1");
    state->Rumble(0.5f, 100);
    EXPECT_FALSE(Input::TakeRumble(strength, ms));
}

}  // namespace

namespace {

// F1 (or ?) shows the controls card over the title and hides it again; Esc or B close the card only,
// where on the bare title Esc would quit the game.
TEST(ControlsCardKeys, HelpShowsTheCardAndBackClosesOnlyIt) {
    test::GuiTestScene gui;
    LogCapture log;
    auto key = [&](Key k) {
        Input::SetKey(k, true);
        gui.Frames(1);
        Input::SetKey(k, false);
        gui.Frames(1);
        gui.Settle();
    };
    EXPECT_FALSE(gui.Shown("ControlsCard"));
    key(Key::Help);
    EXPECT_TRUE(gui.Shown("ControlsCard"));
    key(Key::Help);
    EXPECT_FALSE(gui.Shown("ControlsCard"));
    key(Key::Help);
    key(Key::Escape);
    EXPECT_FALSE(gui.Shown("ControlsCard"));
    EXPECT_TRUE(gui.Shown("TitleScreen"));
    EXPECT_EQ(log.Count("Quit"), 0) << "the Esc that closed the card did not also quit";
    key(Key::Help);
    Input::PulsePadButton(PadButton::B);
    gui.Frames(1);
    gui.Settle();
    EXPECT_FALSE(gui.Shown("ControlsCard"));
    EXPECT_TRUE(gui.Shown("TitleScreen"));
}

}  // namespace
