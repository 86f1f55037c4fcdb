// The screen states of the GUI built on the Animator beside it: each state names the panels it shows
// (every other managed panel hides) and the panels it turns over once (hide and show again). When the
// animator enters a state, the panels start their eased transitions.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class Animator;
class UiPanel;

class UiScreenAnimator : public Component {
public:
    struct ScreenState {
        std::vector<Ref<UiPanel>> shown{};
        std::vector<Ref<UiPanel>> pulsed{};
        // Panels shown in this state only while their condition holds as the state is entered.
        std::vector<std::pair<Ref<UiPanel>, std::function<bool()>>> shownIf{};
    };
    std::vector<Ref<UiPanel>> panels;                 // every panel the states manage
    std::map<std::string, ScreenState> screenStates;  // by animator state name

    // Event that a state's clip raises at its start, so that entering the same state again (a second
    // page turn) replays its transitions. States without a clip are applied when they are first seen.
    static constexpr const char* EnterEvent = "OnScreenStateEntered";

    void Awake() override;
    void Update(float dt) override;
    void OnAnimationEvent(const std::string& name) override;

    // The state whose panels were last applied.
    const std::string& AppliedState() const { return _applied; }
    // A trigger is set that the current state would take, the new state is not applied yet, a panel is
    // moving or the state's clip still plays.
    bool IsBusy() const;
    // Applies the animator's current state at once (start-up, tests).
    void ApplyNow();

private:
    void Apply(const std::string& state);
    Ref<Animator> _animator;
    std::string _applied;
};

}  // namespace hr
