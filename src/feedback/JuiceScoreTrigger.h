// Shows its assets as the running score grows: all at once after the first step, or one asset per
// step of score gained.
#pragma once
#include <vector>

#include "feedback/JuiceEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace hr {

class JuiceScoreTrigger : public Component {
public:
    int triggerAtScoreGainOf = 200;
    JuiceStepping stepping = JuiceStepping::AllAtOnce;
    std::vector<Ref<GameObject>> juiceAssets;
    bool _debug = false;  // a setting, named as the other components' log switches

    void Start() override;
    void OnDestroy() override;

    void OnJuiceTrigger(int points);
    void OnReset();
    int CurrentStep() const { return _currentStep; }
    int UsedPoints() const { return _usedPoints; }

private:
    void ShowAsset(int index);

    int _currentStep = 0;
    int _currentPoints = 0;
    int _usedPoints = 0;
    int _triggerHandler = 0;
    int _resetHandler = 0;
};

}  // namespace hr
