// Sums the camera's yaw or pitch changes frame by frame and ends the level past the target.
#include "tutorial/TutorialConditionCamMove.h"

#include <cmath>

#include "input/CameraSettings.h"
#include "platform/EditorValues.h"
#include "tutorial/TutorialManager.h"

namespace hr {

HR_EDITOR_VALUES(TutorialConditionCamMove) {
    v.Enum("direction", &TutorialConditionCamMove::direction, {"Horizontal", "Vertical"},
           "camera rotation that counts: turning (yaw) or tilting (pitch)");
    v.Field("targetDeltaAngle", &TutorialConditionCamMove::targetDeltaAngle,
            "degrees of accumulated rotation that must be exceeded");
}

float TutorialConditionCamMove::AngleChange(float from, float to) {
    float d = std::fmod(std::fabs(to - from), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

void TutorialConditionCamMove::TakeCamera() {
    _camTrans.Reset();
    if (Camera* cam = CameraSettings::Instance->GetGameCam()) _camTrans.Reset(cam->gameObject());
    if (GameObject* cam = _camTrans.Get()) _camLastAngle = cam->GetEulerAngles();
}

void TutorialConditionCamMove::OnEnable() {
    TakeCamera();
}

void TutorialConditionCamMove::Update(float /*dt*/) {
    GameObject* cam = _camTrans.Get();
    if (!cam) {
        // The camera may be made after this level began checking.
        TakeCamera();
        return;
    }
    glm::vec3 angles = cam->GetEulerAngles();
    if (direction == CamRotDirection::Horizontal)
        _camDeltaAngle += AngleChange(_camLastAngle.y, angles.y);
    else if (direction == CamRotDirection::Vertical)
        _camDeltaAngle += AngleChange(_camLastAngle.x, angles.x);
    _camLastAngle = angles;
    if (_camDeltaAngle > targetDeltaAngle + AngleReadNoise) {
        StopContinuousConditionChecking();
        TutorialManager::Instance->NextTutorial();
    }
}

void TutorialConditionCamMove::StartContinuousConditionChecking() {
    // An already enabled component gets no OnEnable, so it takes its start angles here.
    if (IsEnabled()) TakeCamera();
    SetEnabled(true);
}

void TutorialConditionCamMove::StopContinuousConditionChecking() {
    SetEnabled(false);
    _camDeltaAngle = 0.0f;
}

}  // namespace hr
