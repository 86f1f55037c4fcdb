// Keeps a juice prop alive while it is shown: a steady turn about the vertical axis (a flock circling
// over the board) and an optional pulse of its scale (a firework bursting again and again).
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace hr {

class JuiceMotion : public Component {
public:
    float spinDegreesPerSecond = 0.0f;
    float pulsePeriod = 0.0f;  // seconds per burst; 0: no pulse

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

private:
    glm::vec3 _baseScale{1.0f};
    float _time = 0.0f;
};

}  // namespace hr
