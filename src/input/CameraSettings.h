// Sits on the game camera: stands it back by the screen class's distance at start, holds the pitch
// limits of the camera orbit and hands the game camera to whoever needs it.
#pragma once
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class CameraSettings : public Component {
public:
    float CameraDownLimit = 90.0f;
    float CameraUpLimit = 15.0f;
    Ref<Camera> gameCamera;
    // The orbit's start view, degrees; the camera sits on the pitch pivot, which sits on the yaw pivot.
    float StartYaw = 45.0f;
    float StartPitch = 52.0f;

    static CameraSettings* Instance;

    void Awake() override;
    void Start() override;
    // Stands the camera back again when the screen changes size.
    void Update(float dt) override;
    void OnDestroy() override;

    Camera* GetGameCam() const { return gameCamera.Get(); }
    // Turns the orbit back to the start view.
    void ResetView();
};

}  // namespace hr
