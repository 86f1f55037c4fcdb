// Touch input wherever the platform has a touch screen (phones, touch laptops, handhelds): hover
// follows the first finger while it is down, lifting it places or bombs what was highlighted, and a
// finger moved beyond a margin orbits the camera. Beside a mouse it runs alongside the mouse variant.
#pragma once
#include "input/InputCommon.h"

namespace hr {

class InputTouch : public InputCommon {
public:
    bool InvertTouchPitch = false;
    float CameraYawSpeed = 0.5f;
    float CameraPitchSpeed = 0.2f;
    bool SplitInputAxis = true;
    float DragMargin = 20.0f;

    void Awake() override;
    void Update(float dt) override;

    bool CheckTouchDrag();
    void UpdateCamera(glm::vec2 touchDelta);

    bool HasTouch() const { return _hasTouch; }
    // Whether touches are followed at all: on Android, and wherever a touch screen is known.
    static bool Runs();

protected:
    glm::vec2 GetCursorPosition() override { return _touchPosition; }
    bool GetCursorUp() override { return _touchUp; }
    bool GetCursorDown() override { return _touchDown; }

private:
    bool _hasTouch = false;
    bool _touchDown = false;
    bool _touchUp = false;
    glm::vec2 _touchDownPosition{0.0f};
    glm::vec2 _touchPosition{0.0f};
    glm::vec2 _lastTouchPosition{0.0f};
    bool _dragInitialized = false;
};

}  // namespace hr
