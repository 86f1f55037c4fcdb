// Per-frame input state.
#include "platform/Input.h"

#include <array>

namespace hr {
namespace {
// Keeps the input of the current frame in one static record, which the writers fill and the query
// calls read. A frame has to open with BeginFrame, which drops the edges of the last one; the Set
// calls then work out a press or a release by comparing the new state with the held one. Held
// states last until a writer changes them. Nothing here locks, so readers and writers belong on
// one thread.
struct State {
    glm::vec2 mouse{0.0f};
    std::array<bool, 3> held{}, down{}, up{};
    int touchCount = 0;
    TouchPoint touch;
    std::array<bool, static_cast<int>(Key::Count)> keys{}, keysDown{};
    int pads = 0;
    std::array<bool, static_cast<int>(PadButton::Count)> padHeld{}, padDown{};
    std::array<glm::vec2, 2> sticks{};
    bool rumblePending = false;
    float rumbleStrength = 0.0f;
    int rumbleMs = 0;
    bool focusLost = false;
    bool touchDevice = false;
    bool android = false;
    int width = 1080, height = 1920;
    int safeTop = 0;
    float maxPixelRatio = Input::DefaultMaxPixelRatio;
};
State& S() {
    static State s;
    return s;
}
// Guards the three-element button arrays: 0 to 2 pass, while any other number reads as not pressed
// and is ignored on writing.
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
}  // namespace

glm::vec2 Input::MousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
int Input::TouchCount() {
    return S().touchCount;
}
TouchPoint Input::GetTouch(int index) {
    return index == 0 ? S().touch : TouchPoint{};
}
bool Input::GetKey(Key k) {
    return S().keys[static_cast<int>(k)];
}
bool Input::GetKeyDown(Key k) {
    return S().keysDown[static_cast<int>(k)];
}
int Input::PadCount() {
    return S().pads;
}
bool Input::GetPadButton(PadButton b) {
    return S().padHeld[static_cast<int>(b)];
}
bool Input::GetPadButtonDown(PadButton b) {
    return S().padDown[static_cast<int>(b)];
}
glm::vec2 Input::PadStickPosition(PadStick stick) {
    return S().sticks[stick == PadStick::Left ? 0 : 1];
}
// A later request overwrites one not yet taken. BeginFrame leaves the request alone, so it waits
// for TakeRumble however many frames pass. A strength of 1.5 is stored as 1, a negative duration
// as 0.
void Input::Rumble(float strength, int milliseconds) {
    auto& s = S();
    s.rumblePending = true;
    s.rumbleStrength = glm::clamp(strength, 0.0f, 1.0f);
    s.rumbleMs = milliseconds > 0 ? milliseconds : 0;
}
// Hands a request out once. When it returns false, both outputs keep what the caller had in them.
bool Input::TakeRumble(float& strength, int& milliseconds) {
    auto& s = S();
    if (!s.rumblePending) return false;
    s.rumblePending = false;
    strength = s.rumbleStrength;
    milliseconds = s.rumbleMs;
    return true;
}
bool Input::FocusLost() {
    return S().focusLost;
}
// Clears the edge but not the held state: GetKey still reports the key, and SetKey makes no new
// edge until it has been released.
void Input::ConsumeKeyDown(Key k) {
    S().keysDown[static_cast<int>(k)] = false;
}
void Input::ConsumePadButtonDown(PadButton b) {
    S().padDown[static_cast<int>(b)] = false;
}
bool Input::IsAndroid() {
    return S().android;
}
bool Input::HasTouchDevice() {
    return S().touchDevice;
}
int Input::ScreenWidth() {
    return S().width;
}
int Input::ScreenHeight() {
    return S().height;
}
int Input::SafeAreaTop() {
    return S().safeTop;
}

float Input::MaxPixelRatio() {
    return S().maxPixelRatio;
}

// Has to run before the frame's events are fed in; run after them, it would wipe their edges.
void Input::BeginFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keysDown.fill(false);
    s.padDown.fill(false);
    s.focusLost = false;
    s.touch.began = false;
    // An ended touch stays readable, with its count, for the frame it ended in and is dropped
    // here.
    if (s.touch.ended) {
        s.touch.ended = false;
        s.touchCount = 0;
    }
}
void Input::SetMousePosition(glm::vec2 p) {
    S().mouse = p;
}
void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    auto& s = S();
    // Edges come from changes, so a repeated down adds none. A press and release within one frame
    // leave both down and up set, with held false.
    if (down && !s.held[b]) s.down[b] = true;
    if (!down && s.held[b]) s.up[b] = true;
    s.held[b] = down;
}
void Input::SetTouch(int count, glm::vec2 position, bool began, bool ended) {
    auto& s = S();
    s.touchCount = count;
    s.touch.position = position;
    // Kept once set, so that a move in the same frame as the first contact does not erase the
    // start of the touch.
    s.touch.began = s.touch.began || began;
    s.touch.ended = ended;
}
void Input::SetKey(Key k, bool down) {
    auto& s = S();
    int i = static_cast<int>(k);
    if (down && !s.keys[i]) s.keysDown[i] = true;
    s.keys[i] = down;
}
void Input::SetPadCount(int count) {
    auto& s = S();
    s.pads = count > 0 ? count : 0;
    // The last pad gone: nothing stays held.
    if (s.pads == 0) {
        // Presses already noted in padDown stay until the next BeginFrame.
        s.padHeld.fill(false);
        s.sticks.fill(glm::vec2(0.0f));
    }
}
void Input::SetPadButton(PadButton b, bool down) {
    auto& s = S();
    int i = static_cast<int>(b);
    if (down && !s.padHeld[i]) s.padDown[i] = true;
    s.padHeld[i] = down;
}
void Input::SetPadStick(PadStick stick, glm::vec2 p) {
    // The axes are clamped one by one, so a full diagonal (1, 1) stays as it is, longer than 1.
    S().sticks[stick == PadStick::Left ? 0 : 1] = glm::clamp(p, glm::vec2(-1.0f), glm::vec2(1.0f));
}
// Leaves padHeld alone, so the next pulse counts as a press again without a release between them.
void Input::PulsePadButton(PadButton b) {
    S().padDown[static_cast<int>(b)] = true;
}
void Input::SetFocusLost() {
    S().focusLost = true;
}
void Input::SetTouchDevice(bool present) {
    S().touchDevice = present;
}
void Input::SetScreenSize(int w, int h) {
    // At least 1, so that dividing by the screen size cannot divide by zero.
    S().width = w > 0 ? w : 1;
    S().height = h > 0 ? h : 1;
}
void Input::SetAndroid(bool a) {
    S().android = a;
}
void Input::SetSafeAreaTop(int px) {
    S().safeTop = px;
}
// NaN fails both comparisons and so falls back too: 3 is kept, while 0.5 and 9 both give 2.
void Input::SetMaxPixelRatio(float ratio) {
    // A ratio below 1 would blur every screen; a bad value keeps the default.
    S().maxPixelRatio = ratio >= 1.0f && ratio <= 8.0f ? ratio : Input::DefaultMaxPixelRatio;
}
void Input::Reset() {
    // The screen size outlives a reset; everything else, held keys and a waiting rumble included,
    // returns to its default.
    int w = S().width, h = S().height;
    S() = State{};
    S().width = w;
    S().height = h;
}

}  // namespace hr
