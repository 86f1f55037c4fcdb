// Mouse input for desktops: hover follows the pointer, the left button's release places or bombs,
// and a press dragged beyond a margin orbits the camera.
#pragma once
#include "input/InputCommon.h"

namespace hr {

class InputMouse : public InputCommon {
public:
    bool InvertMousePitch = false;
    float CameraYawSpeed = 1.0f;
    float CameraPitchSpeed = 0.1f;
    bool SplitInputAxis = true;
    float DragMargin = 5.0f;

    void Awake() override;
    void Update(float dt) override;

    bool CheckMouseDrag(glm::vec2 mousePosition);
    void UpdateCamera(glm::vec2 mouseDelta);

protected:
    glm::vec2 GetCursorPosition() override;
    bool GetCursorUp() override;
    bool GetCursorDown() override;

private:
    glm::vec2 _mouseDownPosition{0.0f};
    glm::vec2 _lastMousePosition{0.0f};
    bool _dragInitialized = false;
    bool _touchOwnsBoard = false;
};

}  // namespace hr
