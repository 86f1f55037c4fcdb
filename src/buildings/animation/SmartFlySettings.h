// Tuning of the fly-up of a bombed building's blocks.
#pragma once
#include "platform/Component.h"

namespace hr {

class SmartFlySettings : public Component {
public:
    static SmartFlySettings* Instance;

    float initialDelay = 0.05f;
    float delayStep = 0.09f;
    float delayExponent = 1.4f;
    float acceleration = 0.015f;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hr
