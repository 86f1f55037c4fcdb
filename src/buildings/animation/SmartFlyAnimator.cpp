// Fly-up of a bombed building's block: waits out its delay, then accelerates upwards every frame.
#include "buildings/animation/SmartFlyAnimator.h"

#include "audio/AudioSelector.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hr {

void SmartFlyAnimator::Awake() {
    SetEnabled(false);
    _acceleration = 0.0f;
    _speed = 0.0f;
    _time = 0.0f;
}

void SmartFlyAnimator::StartFlyUp(float delay, float acceleration) {
    _delay = delay;
    _acceleration = acceleration;
    SetEnabled(true);
}

void SmartFlyAnimator::Update(float dt) {
    _time += dt;
    // Counting down or flying, it needs every frame.
    scene().RequestFrame(Scene::Motion::Active);
    if (!(_time > _delay)) return;
    if (!_isLaunched) {
        _isLaunched = true;
        AudioSelector::Instance->PlaySoundSmartBombLaunch();
    }
    _speed += _acceleration;
    glm::vec3 position = gameObject()->GetPosition();
    position.y += _speed + dt;
    gameObject()->SetPosition(position);
}

}  // namespace hr
