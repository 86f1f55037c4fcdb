// The touch variant's frame, drag classification and orbit. Only touch number 0 is followed.
#include "input/InputTouch.h"

#include <cmath>

#include "platform/EditorValues.h"
#include "platform/Input.h"

namespace hr {

// Follows touch 0 and derives press, hold and lift from whether a touch was present in the
// previous frame. Update refreshes that state first, then runs keyboard, hover and release, and
// finally the camera drag. The press flag is cleared at the start of a frame and the lift flag at
// its end, so each lasts for one pass. The last finger position outlives the lift.
HR_EDITOR_VALUES(InputTouch) {
    v.Field("InvertTouchPitch", &InputTouch::InvertTouchPitch, "reverse the pitch direction of a drag");
    v.Field("CameraYawSpeed", &InputTouch::CameraYawSpeed, "degrees of yaw per pixel of horizontal drag");
    v.Field("CameraPitchSpeed", &InputTouch::CameraPitchSpeed, "degrees of pitch per pixel of vertical drag");
    v.Field("SplitInputAxis", &InputTouch::SplitInputAxis, "lock a drag to one axis");
    v.Field("DragMargin", &InputTouch::DragMargin, "pixels the finger moves before a drag starts");
    v.Field<float>("KeyboardYawSpeed", &InputTouch::KeyboardYawSpeed,
                   "degrees of yaw per second of a held key");
    v.Field<float>("KeyboardPitchSpeed", &InputTouch::KeyboardPitchSpeed,
                   "degrees of pitch per second of a held key");
    v.Field<float>("KeyboardYawStep", &InputTouch::KeyboardYawStep, "degrees of yaw of one key press");
    v.Field<float>("KeyboardPitchStep", &InputTouch::KeyboardPitchStep, "degrees of pitch of one key press");
}

void InputTouch::Awake() {
    _hasTouch = false;
    _touchUp = false;
    _touchDownPosition = _touchPosition = _lastTouchPosition = glm::vec2(0.0f);
    _dragInitialized = false;
    DragDirection = hr::DragDirection::none;
}

bool InputTouch::Runs() {
    return Input::IsAndroid() || Input::HasTouchDevice();
}

void InputTouch::Update(float dt) {
    if (!Runs()) return;
    // Where a mouse exists its variant owns the keyboard and the pad: one cursor, not two.
    bool ownsKeys = Input::IsAndroid();
    _touchDown = false;
    if (Input::TouchCount() == 0) {
        // The position is left alone here, so GetCursorPosition still answers with where the
        // finger was last seen during the lift frame.
        if (_hasTouch) _touchUp = true;
        _hasTouch = false;
    } else {
        _touchPosition = Input::GetTouch(0).position;
        if (!_hasTouch) {
            _hasTouch = true;
            _touchDown = true;
            // The drag margin and the button test both measure from this point for the whole
            // touch.
            _touchDownPosition = _touchPosition;
        }
    }
    // A hardware keyboard on a phone works as on the desktop until the screen is touched again.
    if (ownsKeys) CheckKeyboard(dt, _hasTouch);
    if (GameAcceptsInput()) {
        // Hover is skipped on the lift frame unless the keyboard is active, so the selection made
        // while the finger was down is still there for CheckClick.
        if (_hasTouch || KeyboardActive()) CheckHover();
        CheckClick();
    } else if (ReplayPlays()) {
        DeselectGround();
        DeselectBlock();
    }
    // On the first frame of a touch the last position still belongs to an earlier touch.
    // CheckTouchDrag returns false on that frame, so the stale difference never reaches the
    // camera, and the next line but one replaces it.
    if (CheckTouchDrag()) UpdateCamera(_touchPosition - _lastTouchPosition);
    _touchUp = false;
    if (_hasTouch) _lastTouchPosition = _touchPosition;
    if (ownsKeys) EndKeyboardFrame();
}

bool InputTouch::CheckTouchDrag() {
    if (_hasTouch && !_dragInitialized) {
        _dragInitialized = true;
        return false;
    }
    // Lifting ends the drag and frees the axis, so the next touch chooses its direction anew.
    if (!_hasTouch && _dragInitialized) {
        _dragInitialized = false;
        DragDirection = hr::DragDirection::none;
        return false;
    }
    if (DragDirection != hr::DragDirection::none) return true;
    if (!_hasTouch || IsOnButton(_touchDownPosition)) return false;
    glm::vec2 d = _touchPosition - _touchDownPosition;
    if (!(glm::length(d) > DragMargin)) return false;
    if (!SplitInputAxis) {
        DragDirection = hr::DragDirection::any;
        return true;
    }
    // Horizontal is tested first: with a margin of 20, a move of (25, 40) locks to horizontal. A
    // move of (15, 15) is about 21 long but passes on neither axis, so the direction stays none
    // and is tried again next frame.
    if (std::fabs(d.x) > DragMargin)
        DragDirection = hr::DragDirection::horizontal;
    else if (std::fabs(d.y) > DragMargin)
        DragDirection = hr::DragDirection::vertical;
    return true;
}

void InputTouch::UpdateCamera(glm::vec2 touchDelta) {
    // Only this frame's movement is applied, not the distance covered inside the margin. At 0.5
    // degrees per pixel, 40 pixels sideways yaw by 20 degrees.
    if (DragDirection == hr::DragDirection::any || DragDirection == hr::DragDirection::horizontal)
        RotateYaw(touchDelta.x * CameraYawSpeed);
    if (DragDirection == hr::DragDirection::any || DragDirection == hr::DragDirection::vertical)
        TiltPitch(touchDelta.y * (InvertTouchPitch ? -CameraPitchSpeed : CameraPitchSpeed));
}

}  // namespace hr
