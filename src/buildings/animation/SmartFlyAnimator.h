// Moves a block of a bombed building upwards frame by frame after its launch delay.
#pragma once
#include <functional>

#include "platform/Component.h"

namespace hr {

class SmartFlyAnimator : public Component {
public:
    void Awake() override;
    void Update(float dt) override;

    void StartFlyUp(float delay, float acceleration);

    bool IsLaunched() const { return _isLaunched; }
    float Delay() const { return _delay; }

private:
    float _delay = 0.0f;
    float _acceleration = 0.0f;
    float _speed = 0.0f;
    float _time = 0.0f;
    bool _isLaunched = false;
};

}  // namespace hr
