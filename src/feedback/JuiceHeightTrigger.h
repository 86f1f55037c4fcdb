// Shows its assets once a single-coloured bracket reaches a height: all at once or one more per event.
#pragma once
#include <vector>

#include "feedback/JuiceEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace hr {

class JuiceHeightTrigger : public Component {
public:
    int triggerAtHeightOf = 3;
    JuiceStepping stepping = JuiceStepping::AllAtOnce;
    std::vector<Ref<GameObject>> juiceAssets;
    bool _debug = false;  // a setting, named as the other components' log switches

    void Start() override;
    void OnDestroy() override;

    void OnJuiceTrigger(int height);
    void OnReset();
    int CurrentStep() const { return _currentStep; }

private:
    void ShowAsset(int index);

    int _currentStep = 0;
    int _triggerHandler = 0;
    int _resetHandler = 0;
};

}  // namespace hr
