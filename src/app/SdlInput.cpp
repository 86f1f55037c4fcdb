// SDL pointer and controller events to Input.
#include "app/SdlInput.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace hr {
namespace {

// SDL's left, middle, right (1, 2, 3) as the game's 0, 2, 1.
int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            // Any other button, such as a side button, becomes -1 below, and Handle passes that on
            // to the queue as it is.
            return 2;
        default:
            return -1;
    }
}

// Writes out only when it returns true, so a caller must test the result before reading it.
// Shoulder buttons, stick clicks and the like return false.
bool MapPadButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// A worn stick rests a little off centre: inside the dead zone it reads 0, beyond it the rest of the
// travel is spread over 0..1 again.
glm::vec2 DeadZone(glm::vec2 raw) {
    constexpr float kDead = 0.25f;
    float length = glm::length(raw);
    // Returning here also keeps a stick at exactly 0 away from the division by length below.
    if (length <= kDead) return glm::vec2(0.0f);
    // A raw (0.625, 0) gives (0.625 - 0.25) / 0.75 = 0.5, so the result is (0.5, 0). Each axis
    // reaches 1 on its own, so a diagonal can be longer than 1; the min caps it.
    float scaled = glm::min((length - kDead) / (1.0f - kDead), 1.0f);
    return raw / length * scaled;
}

// SDL_MOUSE_TOUCHID is the device SDL names for touches it makes from the mouse; counting it would
// make a mouse-only machine look like a touch screen.
bool HasRealTouchDevice() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDevice(i) != SDL_MOUSE_TOUCHID) return true;
    return false;
}

}  // namespace

SdlInput::~SdlInput() {
    // The controllers close before their subsystem shuts down. The flag pairs that shutdown with a
    // start that succeeded, since SDL counts subsystem starts.
    for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad.controller);
    _pads.clear();
    Input::SetPadCount(0);
    if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::StartControllers() {
    // SdlWindow::Poll calls this on every frame that feeds the pointer, so the flag makes the
    // repeats free. A failed start clears it again, and the next call tries anew.
    if (_controllersStarted) return;
    _controllersStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        _controllersStarted = false;
        Debug::LogWarning(std::string("No game controller support: ") + SDL_GetError());
    }
}

void SdlInput::SetSizes(glm::ivec2 drawable, glm::ivec2 window) {
    // At least 1 in each direction, which keeps ToDrawable from dividing by zero.
    _drawable = glm::vec2(glm::max(drawable, glm::ivec2(1)));
    _window = glm::vec2(glm::max(window, glm::ivec2(1)));
}

glm::vec2 SdlInput::ToDrawable(float x, float y) const {
    // With a 2560 pixel wide drawable in a 1280 unit wide window, x = 100 becomes 200.
    return glm::vec2(x, y) * _drawable / _window;
}

void SdlInput::BeginFrame() {
    _buttons.BeginFrame();
    // Runs before this frame's events are read, so a stick pushed by one of them steps in the next
    // frame at the earliest.
    StepStick(SDL_GetTicks64());
    // Touch screens can be plugged in while the game runs.
    if (!Input::HasTouchDevice() && HasRealTouchDevice()) Input::SetTouchDevice(true);
    float strength = 0.0f;
    int ms = 0;
    if (Input::TakeRumble(strength, ms)) {
        // Strength has to lie in 0..1 to fit 16 bits: 0.5 gives 32767, 1 gives 65535. Both motors
        // get the same value.
        auto motor = static_cast<Uint16>(strength * 0xFFFF);
        // Pads without a motor refuse; nothing to do then.
        for (auto& [id, pad] : _pads)
            SDL_GameControllerRumble(pad.controller, motor, motor, static_cast<Uint32>(ms));
    }
}

// True means the kind of event belongs here, even when it changed nothing; Poll then reports it as
// input.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SdlWindow::Create already turns these conversions off by hint; this test and the one
            // for fingers below drop such events if they still arrive.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::SetMousePosition(
                ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            _buttons.Add(MapButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                         ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            HandleTouch(e);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL's which is a device index, for a removed one it is the
            // instance id. That is why AddPad has to look the id up and RemovePad takes it
            // directly.
            AddPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = _pads.find(e.cbutton.which);
            PadButton button;
            // The order matters: button holds a value only once MapPadButton has returned true.
            if (it == _pads.end() || !MapPadButton(e.cbutton.button, button)) return true;
            it->second.buttons[static_cast<int>(button)] = e.type == SDL_CONTROLLERBUTTONDOWN;
            PublishPads();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = _pads.find(e.caxis.which);
            if (it == _pads.end()) return true;
            // The axis runs from -32768 to 32767, so the far negative end would come out just
            // below -1 without the clamp.
            float v = glm::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            // Sticks are kept raw here. An event carries one axis, while the dead zone needs the
            // length of both, so PublishPads applies it.
            std::array<glm::vec2, 2>& sticks = it->second.sticks;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    sticks[0].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    sticks[0].y = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    sticks[1].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    sticks[1].y = v;
                    break;
                default:
                    return true;
            }
            PublishPads();
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::StepStick(Uint64 nowMs) {
    constexpr float kPushed = 0.5f;
    constexpr Uint64 kFirstRepeatMs = 400, kRepeatMs = 150;
    static constexpr PadButton kDirections[] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp,
                                                PadButton::DpadDown};
    // PublishPads sets this value after the dead zone, so the threshold of 0.5 is reached at a raw
    // push of 0.625.
    glm::vec2 v = Input::PadStickPosition(PadStick::Left);
    int direction = -1;
    if (glm::length(v) > kPushed) {
        // The longer axis decides and a tie goes sideways. SDL's y grows downwards, so a negative
        // y is up. The numbers index kDirections.
        if (std::abs(v.x) >= std::abs(v.y))
            direction = v.x < 0.0f ? 0 : 1;
        else
            direction = v.y < 0.0f ? 2 : 3;
    }
    if (direction < 0) {
        // Forgetting the direction at rest lets the next push step at once, even the same way.
        _stickDirection = -1;
        return;
    }
    // A new direction steps immediately. Held from 1000 ms, it steps again at 1400, then 1550.
    // Each wait counts from the current frame, so a long frame delays steps and never sends a
    // burst.
    if (direction != _stickDirection) {
        _stickDirection = direction;
        _stickNextStep = nowMs + kFirstRepeatMs;
    } else if (nowMs >= _stickNextStep) {
        _stickNextStep = nowMs + kRepeatMs;
    } else {
        return;
    }
    Input::PulsePadButton(kDirections[direction]);
}

void SdlInput::HandleTouch(const SDL_Event& e) {
    // A finger event proves there is a touch screen, even before BeginFrame finds one.
    Input::SetTouchDevice(true);
    // Touch 0 is the first finger down. Fingers that outlive it are not reported: a stale touch 0
    // would hover and release where no finger is. The next first finger becomes touch 0 again.
    auto id = static_cast<long long>(e.tfinger.fingerId);
    glm::vec2 p(e.tfinger.x * _drawable.x, e.tfinger.y * _drawable.y);
    // Taken before the set changes, so it still includes touch 0 when that finger lifts.
    int count = static_cast<int>(_fingers.size());
    if (e.type == SDL_FINGERDOWN) {
        _fingers.insert(id);
        count = static_cast<int>(_fingers.size());
        // If A and B are down and A lifts, B stays in the set but is not promoted. A new finger C
        // then becomes touch 0 with a count of 2.
        if (_primaryFinger < 0) {
            _primaryFinger = id;
            Input::SetTouch(count, p, true, false);
        } else {
            // Only the count changes, so touch 0 keeps its last position and gets no second press.
            Input::SetTouch(count, Input::GetTouch(0).position, false, false);
        }
    } else if (e.type == SDL_FINGERMOTION) {
        if (id == _primaryFinger) Input::SetTouch(count, p, false, false);
    } else {
        _fingers.erase(id);
        if (id == _primaryFinger) {
            _primaryFinger = -1;
            // The lifted touch still counts in this frame; Input drops it at the next one.
            Input::SetTouch(count, p, false, true);
        } else if (_primaryFinger >= 0) {
            Input::SetTouch(static_cast<int>(_fingers.size()), Input::GetTouch(0).position, false, false);
        }
    }
}

void SdlInput::AddPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Debug::LogWarning(std::string("Game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The instance id stays with a pad while it is connected; device indices can shift as others
    // come and go.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (_pads.count(id)) {
        // Already open: drop the extra reference.
        SDL_GameControllerClose(controller);
        return;
    }
    // Creates the entry with no button held and both sticks centred.
    _pads[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    Debug::Log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    PublishPads();
}

void SdlInput::RemovePad(SDL_JoystickID id) {
    auto it = _pads.find(id);
    // A pad that never opened has no entry, and its removal ends here.
    if (it == _pads.end()) return;
    SDL_GameControllerClose(it->second.controller);
    _pads.erase(it);
    Debug::Log("Game controller disconnected");
    // Recomputing from the remaining pads releases whatever only the removed one held.
    PublishPads();
}

void SdlInput::PublishPads() {
    Input::SetPadCount(static_cast<int>(_pads.size()));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        bool held = false;
        // A button held on two pads stays held until both let go.
        for (const auto& [id, pad] : _pads) held = held || pad.buttons[b];
        Input::SetPadButton(static_cast<PadButton>(b), held);
    }
    // Each stick follows the pad that pushes it furthest.
    for (int s = 0; s < 2; ++s) {
        // Starting at zero centres the stick when no pad pushes it, or none is left.
        glm::vec2 best(0.0f);
        for (const auto& [id, pad] : _pads) {
            glm::vec2 v = DeadZone(pad.sticks[s]);
            if (glm::length(v) > glm::length(best)) best = v;
        }
        Input::SetPadStick(s == 0 ? PadStick::Left : PadStick::Right, best);
    }
}

}  // namespace hr
