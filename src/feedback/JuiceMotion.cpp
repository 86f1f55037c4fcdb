// Spin and pulse of the juice props; the pulse grows from nothing to full size and fades out by
// shrinking, then starts again.
#include "feedback/JuiceMotion.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hr {

void JuiceMotion::Awake() {
    _baseScale = gameObject()->localScale;
}

void JuiceMotion::OnEnable() {
    _time = 0.0f;
}

void JuiceMotion::Update(float dt) {
    _time += dt;
    // Endless decoration: a loop that draws on demand may show it at its lower rate.
    scene().RequestFrame(Scene::Motion::Idle);
    GameObject* object = gameObject();
    if (spinDegreesPerSecond != 0.0f)
        object->localRotation = glm::angleAxis(glm::radians(spinDegreesPerSecond * dt), glm::vec3(0, 1, 0)) *
                                object->localRotation.Get();
    if (pulsePeriod > 0.0f) {
        float phase = std::fmod(_time, pulsePeriod) / pulsePeriod;
        // Fast burst, slow fade.
        float size = phase < 0.25f ? phase / 0.25f : 1.0f - (phase - 0.25f) / 0.75f * 0.8f;
        object->localScale = _baseScale * size;
    }
}

}  // namespace hr
