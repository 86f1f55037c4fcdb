// Named triggers driving a small state machine (the GUI's screen animator).
// A transition leaves `from` (or any state, when `from` is empty) when its trigger is set; taking it
// consumes the trigger, enters the target state and plays the state's clip on the object's
// AnimationPlayer (if it has one and the state names a clip). Triggers that no transition of the
// current state uses stay set until reset, as a trigger waits for the state that takes it.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace hr {

class Animator : public Component {
public:
    struct State {
        std::string name;
        std::string clip;  // played on entry; "" for none
    };
    struct Transition {
        std::string from;  // "" = any state
        std::string trigger;
        std::string to;
    };

    std::vector<State> states;            // the first is the entry state
    std::vector<Transition> transitions;  // checked in order

    void Awake() override;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }
    const std::string& CurrentState() const { return _state; }
    // Counts the changes of state, so a caller can tell one happened without copying the name.
    unsigned StateChanges() const { return _stateChanges; }
    // Jumps to a state without a transition (start-up, tests).
    void ForceState(const std::string& name);

    // Called by the scene's animation phase: takes at most one transition per frame.
    void Advance(float dt);
    // Takes transitions at once instead of at the next animation phase.
    bool Evaluate();

private:
    void Enter(const std::string& name);
    std::set<std::string> _triggers;
    std::string _state;
    unsigned _stateChanges = 0;
};

}  // namespace hr
