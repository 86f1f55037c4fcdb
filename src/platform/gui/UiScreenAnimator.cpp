// Screen states to panel transitions.
#include "platform/gui/UiScreenAnimator.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/gui/UiPanel.h"

namespace hr {

// Turns animator states into panel transitions. Update compares the animator's state with the last
// applied one and applies a change itself only if the state has no clip; otherwise the clip's
// event does it through OnAnimationEvent. Apply then gives each living managed panel one command.
void UiScreenAnimator::Awake() {
    _animator = GetComponent<Animator>();
}

void UiScreenAnimator::Update(float) {
    Animator* a = _animator.Get();
    if (!a || a->CurrentState() == _applied) return;
    // Until the clip's event arrives, _applied keeps the former state and IsBusy reports true.
    for (const auto& state : a->states)
        if (state.name == a->CurrentState() && !state.clip.empty()) return;  // its clip's event applies it
    Apply(a->CurrentState());
}

void UiScreenAnimator::OnAnimationEvent(const std::string& name) {
    if (name == EnterEvent) ApplyNow();
}

void UiScreenAnimator::ApplyNow() {
    if (Animator* a = _animator.Get()) Apply(a->CurrentState());
}

void UiScreenAnimator::Apply(const std::string& state) {
    _applied = state;
    auto it = screenStates.find(state);
    // A state missing from screenStates uses this empty entry, so every managed panel hides.
    static const ScreenState none;
    const ScreenState& s = it != screenStates.end() ? it->second : none;
    auto listed = [](const std::vector<Ref<UiPanel>>& list, UiPanel* p) {
        return std::any_of(list.begin(), list.end(), [p](const Ref<UiPanel>& r) { return r.Get() == p; });
    };
    for (const Ref<UiPanel>& ref : panels) {
        UiPanel* panel = ref.Get();
        if (!panel) continue;
        bool shownNow = std::any_of(s.shownIf.begin(), s.shownIf.end(), [panel](const auto& entry) {
            return entry.first.Get() == panel && entry.second && entry.second();
        });
        // Pulsed wins over shown: a panel in both lists turns over instead of merely staying up.
        if (listed(s.pulsed, panel))
            panel->Pulse();
        else if (listed(s.shown, panel) || shownNow)
            panel->Show();
        else
            panel->Hide();
    }
}

bool UiScreenAnimator::IsBusy() const {
    Animator* a = _animator.Get();
    if (a) {
        if (a->CurrentState() != _applied) return true;
        // An empty `from` matches whichever state is current. A trigger set for another state does
        // not count as busy.
        for (const auto& t : a->transitions)
            if ((t.from.empty() || t.from == a->CurrentState()) && a->IsTriggerSet(t.trigger)) return true;
    }
    for (const Ref<UiPanel>& ref : panels)
        if (UiPanel* p = ref.Get(); p && p->IsTransitioning()) return true;
    if (auto* player = GetComponent<AnimationPlayer>(); player && player->IsPlaying()) return true;
    return false;
}

}  // namespace hr
