// Pointer, keyboard and screen state for the current frame. Filled by the SDL back-end from events, or
// by the script runner; game code only reads it. Screen coordinates are pixels from the top-left corner.
#pragma once
#include <glm/glm.hpp>
#include <set>

namespace hr {

enum class Key {
    Escape,
    Enter,
    Space,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Q,
    E,
    F11,
    Back,
    Tab,
    Shift,
    Help,
    Count
};

// A game controller's buttons in the positions of SDL's layout (A is the bottom face button).
enum class PadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadStick { Left, Right };

struct TouchPoint {
    glm::vec2 position{0.0f};
    bool began = false;
    bool ended = false;
};

class Input {
public:
    // Mouse.
    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    // Touch.
    static int TouchCount();
    static TouchPoint GetTouch(int index);  // index 0 only; others read as a default point
    // Keyboard.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    // A press used up by the menus, so the board behind them does not act on it too.
    static void ConsumeKeyDown(Key key);
    static void ConsumePadButtonDown(PadButton button);
    // Game controllers, all connected pads merged: buttons, and sticks in -1..1 (y down) past a dead zone.
    static int PadCount();
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static glm::vec2 PadStickPosition(PadStick stick);
    // Asks the pads that have a motor for a short rumble; the back-end plays the latest request.
    static void Rumble(float strength, int milliseconds);
    static bool TakeRumble(float& strength, int& milliseconds);
    // The window lost the focus this frame, after having had it (never during scripts).
    static bool FocusLost();
    // Platform and screen.
    static bool IsAndroid();
    // A touch screen is known (reported by the platform, or a real touch was seen).
    static bool HasTouchDevice();
    static int ScreenWidth();
    static int ScreenHeight();
    // Safe-area inset from the top, in pixels (cut-outs); 0 on desktop.
    static int SafeAreaTop();
    // The browser build draws at the device's pixel ratio up to this.
    static float MaxPixelRatio();
    static constexpr float DefaultMaxPixelRatio = 2.0f;

    // Writers for the back-ends. BeginFrame clears the per-frame edges.
    static void BeginFrame();
    static void SetMousePosition(glm::vec2 position);
    static void SetMouseButton(int button, bool down);
    static void SetTouch(int count, glm::vec2 position, bool began, bool ended);
    static void SetKey(Key key, bool down);
    static void SetPadCount(int count);
    static void SetPadButton(PadButton button, bool down);
    static void SetPadStick(PadStick stick, glm::vec2 position);
    // A press of this frame without a held state: a stick's step through the menus and the board.
    static void PulsePadButton(PadButton button);
    static void SetFocusLost();
    static void SetTouchDevice(bool present);
    static void SetScreenSize(int width, int height);
    static void SetAndroid(bool android);
    static void SetSafeAreaTop(int pixels);
    static void SetMaxPixelRatio(float ratio);
    static void Reset();
};

}  // namespace hr
