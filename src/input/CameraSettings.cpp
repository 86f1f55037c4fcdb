// Camera distance at start and the orbit's pitch limits.
#include "input/CameraSettings.h"

#include <cmath>

#include "input/ScreenResolution.h"
#include "platform/EditorValues.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hr {

CameraSettings* CameraSettings::Instance = nullptr;

HR_EDITOR_VALUES(CameraSettings) {
    v.Field("CameraDownLimit", &CameraSettings::CameraDownLimit, "largest pitch of the orbit, degrees");
    v.Field("CameraUpLimit", &CameraSettings::CameraUpLimit, "smallest pitch of the orbit, degrees");
}

void CameraSettings::Awake() {
    Instance = this;
    gameCamera = GetComponent<Camera>();
    // A pitch pivot's angle reads back between -90 and 90, so limits outside that range or in the
    // wrong order would make the orbit jump; fall back to the usual limits instead.
    bool finite = std::isfinite(CameraDownLimit) && std::isfinite(CameraUpLimit);
    if (!finite || CameraDownLimit > 90.0f || CameraUpLimit < -90.0f || CameraUpLimit > CameraDownLimit) {
        Debug::LogWarning("CameraSettings: pitch limits " + std::to_string(CameraUpLimit) + " to " +
                          std::to_string(CameraDownLimit) + " are unusable; using 15 to 90.");
        CameraDownLimit = 90.0f;
        CameraUpLimit = 15.0f;
    }
}

namespace {
void SetDistance(GameObject* camera, float distance) {
    glm::vec3 position = camera->localPosition;
    position.z = distance;
    camera->localPosition = position;
}
}  // namespace

void CameraSettings::Start() {
    if (!ScreenResolution::instance) return;
    SetDistance(gameObject(), ScreenResolution::instance->GetCamDistance());
}

void CameraSettings::Update(float) {
    ScreenResolution* screen = ScreenResolution::instance;
    if (screen && screen->Measure()) SetDistance(gameObject(), screen->GetCamDistance());
}

void CameraSettings::ResetView() {
    GameObject* pitch = gameObject()->GetParent();
    GameObject* yaw = pitch ? pitch->GetParent() : nullptr;
    if (!yaw) return;
    pitch->SetLocalEulerAngles({StartPitch, 0.0f, 0.0f});
    yaw->SetEulerAngles({0.0f, StartYaw, 0.0f});
}

void CameraSettings::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace hr
