// Level condition: the player turns (yaw) or tilts (pitch) the game camera by more than a target
// angle in total. Movement back and forth all counts; the level ends from this component's own
// per-frame watch, which runs only while its level is checking.
#pragma once
#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "tutorial/TutorialCondition.h"

namespace hr {

enum class CamRotDirection { Horizontal = 0, Vertical = 1 };

class TutorialConditionCamMove : public TutorialCondition {
public:
    CamRotDirection direction = CamRotDirection::Horizontal;
    float targetDeltaAngle = 30.0f;

    void OnEnable() override;
    void Update(float dt) override;
    void StartContinuousConditionChecking() override;
    void StopContinuousConditionChecking() override;

    float CamDeltaAngle() const { return _camDeltaAngle; }

    // Change between two angles read in [0, 360), taken the short way round, so a turn across
    // 0 degrees counts its few degrees and not nearly a full circle.
    static float AngleChange(float from, float to);
    // Angles read back from the camera's rotation carry rounding of about 1e-5 degrees per turn; a
    // turn of exactly the target must not pass it through that noise alone.
    static constexpr float AngleReadNoise = 1e-3f;

private:
    void TakeCamera();

    float _camDeltaAngle = 0.0f;
    Ref<GameObject> _camTrans;
    glm::vec3 _camLastAngle{0.0f};
};

}  // namespace hr
