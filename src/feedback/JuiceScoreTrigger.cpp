// Score trigger: turns every whole step of score gained since the last reset into shown assets.
#include "feedback/JuiceScoreTrigger.h"

#include <algorithm>
#include <limits>

#include "feedback/JuiceManager.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"

namespace hr {

// Turns a running score into shown assets. The hub passes the total, not the increase, so
// OnJuiceTrigger measures the gain against _usedPoints, the part of the score already turned into
// steps. _currentStep then marks the next asset in OneByOne mode. Both return to zero on a reset,
// which also hides the assets. Start needs a live hub, while OnDestroy copes without one.
HR_EDITOR_VALUES(JuiceScoreTrigger) {
    v.Field("triggerAtScoreGainOf", &JuiceScoreTrigger::triggerAtScoreGainOf, "score gain per step");
    v.Enum("stepping", &JuiceScoreTrigger::stepping, {"AllAtOnce", "OneByOne"},
           "show every asset at the first step or one more per step");
    v.Field("_debug", &JuiceScoreTrigger::_debug, "log the assets shown and the resets");
}

void JuiceScoreTrigger::Start() {
    JuiceManager* hub = JuiceManager::Instance;
    Ref<JuiceScoreTrigger> self(this);
    _triggerHandler = hub->ScoreRaiseEvent.Subscribe([self](int points) {
        // Guards against a call from a raise already under way when this component unsubscribed.
        if (self) self->OnJuiceTrigger(points);
    });
    _resetHandler = hub->ResetEvent.Subscribe([self] {
        if (self) self->OnReset();
    });
}

void JuiceScoreTrigger::OnDestroy() {
    // The scene's teardown may have removed the hub first.
    if (JuiceManager* hub = JuiceManager::Instance) {
        hub->ScoreRaiseEvent.Unsubscribe(_triggerHandler);
        hub->ResetEvent.Unsubscribe(_resetHandler);
    }
}

void JuiceScoreTrigger::ShowAsset(int index) {
    if (_debug)
        Debug::Log("JUICY SCORE " + std::to_string(triggerAtScoreGainOf) + " : Asset " +
                   std::to_string(index));
    // The index is not checked here; callers keep it within juiceAssets, though an entry may be
    // empty.
    if (GameObject* asset = juiceAssets[static_cast<size_t>(index)].Get()) asset->SetActive(true);
}

void JuiceScoreTrigger::OnJuiceTrigger(int points) {
    _currentPoints = points;
    // Widened before subtracting, so the difference of two ints cannot overflow.
    const long long gain = static_cast<long long>(points) - _usedPoints;
    if (gain < triggerAtScoreGainOf) return;
    // A threshold of 0 (or a negative one from bad data) makes no steps.
    const long long steps = triggerAtScoreGainOf > 0 ? gain / triggerAtScoreGainOf : 0;
    // Only whole steps are used up, and the remainder counts toward the next: a gain of 450 at 200
    // per step makes 2 steps, adds 400 and leaves 50.
    _usedPoints += static_cast<int>(steps * triggerAtScoreGainOf);
    const int count = static_cast<int>(juiceAssets.size());
    if (stepping == JuiceStepping::OneByOne) {
        if (steps <= 0) return;
        // Only the steps that still find an asset show something; a huge gain does not loop per step.
        const long long first = std::max(_currentStep, 0);
        // With 5 assets, _currentStep at 4 and 3 new steps, only asset 4 is shown, yet the counter
        // moves on to 7.
        const long long last = std::min<long long>(count, first + steps);
        for (long long i = first; i < last; ++i) ShowAsset(static_cast<int>(i));
        _currentStep = static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(),
                                                            static_cast<long long>(_currentStep) + steps));
    } else {
        // Runs again at each later step, which reactivates assets that something else has hidden.
        for (int i = 0; i < count; ++i) ShowAsset(i);
    }
}

void JuiceScoreTrigger::OnReset() {
    if (_debug) Debug::Log("JUICY SCORE RESET");
    for (const Ref<GameObject>& asset : juiceAssets)
        if (GameObject* object = asset.Get()) object->SetActive(false);
    _currentStep = 0;
    _currentPoints = 0;
    // Gains are measured from zero again, so the next total reported counts in full.
    _usedPoints = 0;
}

}  // namespace hr
