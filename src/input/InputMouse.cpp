// The mouse variant's frame, drag classification and orbit.
#include "input/InputMouse.h"

#include <cmath>

#include "platform/EditorValues.h"
#include "platform/Input.h"

namespace hr {

// Turns the left mouse button and pointer position into board actions and camera orbit, frame by
// frame. Update lets the keyboard act first, then runs hover and release while the game accepts
// input, and handles the camera drag last, outside that condition. A press opens a possible drag,
// CheckMouseDrag fixes DragDirection once the pointer has gone past DragMargin, and UpdateCamera
// turns only the axes that direction allows. The previous pointer position is stored after the
// drag step, so each delta covers one frame.
HR_EDITOR_VALUES(InputMouse) {
    v.Field("InvertMousePitch", &InputMouse::InvertMousePitch, "reverse the pitch direction of a drag");
    v.Field("CameraYawSpeed", &InputMouse::CameraYawSpeed, "degrees of yaw per pixel of horizontal drag");
    v.Field("CameraPitchSpeed", &InputMouse::CameraPitchSpeed, "degrees of pitch per pixel of vertical drag");
    v.Field("SplitInputAxis", &InputMouse::SplitInputAxis, "lock a drag to one axis");
    v.Field("DragMargin", &InputMouse::DragMargin, "pixels the pointer moves before a drag starts");
    v.Field<float>("KeyboardYawSpeed", &InputMouse::KeyboardYawSpeed,
                   "degrees of yaw per second of a held key");
    v.Field<float>("KeyboardPitchSpeed", &InputMouse::KeyboardPitchSpeed,
                   "degrees of pitch per second of a held key");
    v.Field<float>("KeyboardYawStep", &InputMouse::KeyboardYawStep, "degrees of yaw of one key press");
    v.Field<float>("KeyboardPitchStep", &InputMouse::KeyboardPitchStep, "degrees of pitch of one key press");
}

void InputMouse::Awake() {
    if (Input::IsAndroid()) SetEnabled(false);
    _mouseDownPosition = glm::vec2(0.0f);
    _lastMousePosition = glm::vec2(0.0f);
    _dragInitialized = false;
    DragDirection = hr::DragDirection::none;
}

void InputMouse::Update(float dt) {
    glm::vec2 p = Input::MousePosition();
    // A press counts as movement, so clicking with a still mouse also takes control back from the
    // keyboard.
    bool pointerMoved = p != _lastMousePosition || Input::GetMouseButtonDown(0);
    // While a finger is on the screen, and after it until the mouse moves, the board is the touch
    // variant's: the resting mouse pointer would keep a second highlight where no one points.
    if (Input::TouchCount() > 0) _touchOwnsBoard = true;
    // Movement reported while a finger is down does not count; the mouse regains the board only
    // once the touch count is zero.
    if (pointerMoved && Input::TouchCount() == 0) _touchOwnsBoard = false;
    CheckKeyboard(dt, pointerMoved);
    if (GameAcceptsInput()) {
        // An active keyboard cursor still needs the hover and release path, even when the last
        // pointer was a finger.
        if (_touchOwnsBoard && !KeyboardActive()) {
            DeselectGround();
            DeselectBlock();
        } else {
            CheckHover();
            CheckClick();
        }
    } else if (ReplayPlays()) {
        DeselectGround();
        DeselectBlock();
    }
    if (CheckMouseDrag(p)) UpdateCamera(p - _lastMousePosition);
    _lastMousePosition = p;
    EndKeyboardFrame();
}

glm::vec2 InputMouse::GetCursorPosition() {
    return Input::MousePosition();
}

bool InputMouse::GetCursorUp() {
    return Input::GetMouseButtonUp(0);
}

bool InputMouse::GetCursorDown() {
    return Input::GetMouseButtonDown(0);
}

// Returns true while the camera may follow the pointer. The press frame and the release frame both
// return false, so neither turns the camera.
bool InputMouse::CheckMouseDrag(glm::vec2 mousePosition) {
    if (!_dragInitialized && Input::GetMouseButtonDown(0)) {
        _dragInitialized = true;
        _mouseDownPosition = mousePosition;
        return false;
    }
    if (_dragInitialized && Input::GetMouseButtonUp(0)) {
        _dragInitialized = false;
        DragDirection = hr::DragDirection::none;
        return false;
    }
    // Once chosen, the direction holds until release, even if the pointer comes back inside the
    // margin.
    if (DragDirection != hr::DragDirection::none) return true;
    // The press position is tested, not the current one, so sliding off a button never starts an
    // orbit.
    if (!_dragInitialized || IsOnButton(_mouseDownPosition)) return false;
    glm::vec2 d = mousePosition - _mouseDownPosition;
    if (!(glm::length(d) > DragMargin)) return false;
    if (!SplitInputAxis) {
        DragDirection = hr::DragDirection::any;
        return true;
    }
    float dx = std::fabs(d.x), dy = std::fabs(d.y);
    // The larger axis wins and a tie goes to horizontal. With a margin of 5, a move of (4, 4) is
    // about 5.7 long and gets this far, but neither axis exceeds 5: the direction stays none,
    // UpdateCamera turns nothing, and the next frame decides again.
    if (dx >= dy) {
        if (dx > DragMargin) DragDirection = hr::DragDirection::horizontal;
    } else if (dy > DragMargin) {
        DragDirection = hr::DragDirection::vertical;
    }
    return true;
}

void InputMouse::UpdateCamera(glm::vec2 mouseDelta) {
    if (DragDirection == hr::DragDirection::any || DragDirection == hr::DragDirection::horizontal)
        RotateYaw(mouseDelta.x * CameraYawSpeed);
    if (DragDirection == hr::DragDirection::any || DragDirection == hr::DragDirection::vertical)
        TiltPitch(mouseDelta.y * (InvertMousePitch ? -CameraPitchSpeed : CameraPitchSpeed));
}

}  // namespace hr
