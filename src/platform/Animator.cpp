// Trigger-driven state machine.
#include "platform/Animator.h"

#include "platform/Animation.h"
#include "platform/Scene.h"

namespace hr {

// Moves a current state along listed transitions by named triggers. SetTrigger only stores the
// name; Advance or a direct Evaluate takes the first transition that fits, and Enter switches the
// state and plays its clip.
void Animator::Awake() {
    scene().RegisterAnimator(this);
    // The entry state is only named here, so its clip isn't played. A state forced before Awake is
    // kept.
    if (!states.empty() && _state.empty()) _state = states.front().name;
}

void Animator::SetTrigger(const std::string& name) {
    _triggers.insert(name);
}
void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
}

void Animator::ForceState(const std::string& name) {
    Enter(name);
}

void Animator::Advance(float) {
    Evaluate();
}

bool Animator::Evaluate() {
    for (const auto& t : transitions) {
        if (!t.from.empty() && t.from != _state) continue;
        if (!_triggers.count(t.trigger)) continue;
        _triggers.erase(t.trigger);
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Enter(const std::string& name) {
    // Entering the current state again isn't counted, but its clip restarts.
    if (name != _state) ++_stateChanges;
    _state = name;
    for (const auto& s : states)
        if (s.name == name && !s.clip.empty())
            if (auto* player = GetComponent<AnimationPlayer>()) player->Play(s.clip);
}

}  // namespace hr
