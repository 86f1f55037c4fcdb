// Height trigger: subscribes to the hub when it starts and shows its assets on tall brackets.
#include "feedback/JuiceHeightTrigger.h"

#include <limits>

#include "feedback/JuiceManager.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"

namespace hr {

// Listens to the hub's height and reset events from Start until OnDestroy, and activates assets
// when a reported height reaches the threshold. In OneByOne mode _currentStep carries the position
// in the asset list from one event to the next, while AllAtOnce ignores it. A reset hides the
// assets and starts the list over. The hub must exist before Start runs, because it is used there
// without a check.
HR_EDITOR_VALUES(JuiceHeightTrigger) {
    v.Field("triggerAtHeightOf", &JuiceHeightTrigger::triggerAtHeightOf,
            "lowest bracket height (blocks) that shows assets");
    v.Enum("stepping", &JuiceHeightTrigger::stepping, {"AllAtOnce", "OneByOne"},
           "show every asset at once or one more per event");
    v.Field("_debug", &JuiceHeightTrigger::_debug, "log the assets shown and the resets");
}

void JuiceHeightTrigger::Start() {
    JuiceManager* hub = JuiceManager::Instance;
    Ref<JuiceHeightTrigger> self(this);
    // A raise walks a copy of the handlers, so this one can still be called after Unsubscribe; the
    // test of self covers a component that is gone by then.
    _triggerHandler = hub->HeightRaiseEvent.Subscribe([self](int height) {
        if (self) self->OnJuiceTrigger(height);
    });
    _resetHandler = hub->ResetEvent.Subscribe([self] {
        if (self) self->OnReset();
    });
}

void JuiceHeightTrigger::OnDestroy() {
    // The scene's teardown may have removed the hub first.
    if (JuiceManager* hub = JuiceManager::Instance) {
        hub->HeightRaiseEvent.Unsubscribe(_triggerHandler);
        hub->ResetEvent.Unsubscribe(_resetHandler);
    }
}

void JuiceHeightTrigger::ShowAsset(int index) {
    if (_debug)
        Debug::Log("JUICY HEIGHT " + std::to_string(triggerAtHeightOf) + " : Asset " + std::to_string(index));
    if (GameObject* asset = juiceAssets[static_cast<size_t>(index)].Get()) asset->SetActive(true);
}

void JuiceHeightTrigger::OnJuiceTrigger(int height) {
    if (height < triggerAtHeightOf) return;
    const int count = static_cast<int>(juiceAssets.size());
    if (stepping == JuiceStepping::OneByOne) {
        // Each qualifying event shows one asset, however tall the bracket: with a threshold of 3,
        // heights 2, 3 and 5 show nothing, asset 0 and asset 1. Past the last asset only the
        // counter moves.
        if (_currentStep >= 0 && _currentStep < count) ShowAsset(_currentStep);
        // Height events come many times per move; the count must not overflow in a very long game.
        if (_currentStep < std::numeric_limits<int>::max()) ++_currentStep;
    } else {
        for (int i = 0; i < count; ++i) ShowAsset(i);
    }
}

void JuiceHeightTrigger::OnReset() {
    if (_debug) Debug::Log("JUICY HEIGHT RESET");
    for (const Ref<GameObject>& asset : juiceAssets)
        if (GameObject* object = asset.Get()) object->SetActive(false);
    _currentStep = 0;
}

}  // namespace hr
