// Eased show and hide of a screen.
#include "platform/gui/UiPanel.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace hr {

// Moves one progress value between 0 and 1 toward a target and derives the rectangle's shift and
// alpha from it. Show and Hide only set the target; the object stays active while hiding, and
// Update deactivates it once progress and target are both 0. Pulse is a Hide with a flag that
// makes Update turn back at the bottom.
void UiPanel::Awake() {
    _progress = gameObject()->ActiveSelf() ? 1.0f : 0.0f;
    _target = _progress;
    Apply();
}

void UiPanel::Show() {
    _reshow = false;
    _target = 1.0f;
    // Only an inactive panel restarts from 0. A Show in the middle of hiding goes on from the
    // current progress.
    if (!gameObject()->ActiveSelf()) _progress = 0.0f;
    gameObject()->SetActive(true);
    Apply();
}

void UiPanel::Hide() {
    _reshow = false;
    _target = 0.0f;
    if (!gameObject()->ActiveSelf()) _progress = 0.0f;
    Apply();
}

void UiPanel::Pulse() {
    if (!gameObject()->ActiveSelf()) {
        Show();
        return;
    }
    // Hide clears the flag, so it has to be set afterwards.
    Hide();
    _reshow = true;
}

void UiPanel::SetShownInstantly(bool shown) {
    _reshow = false;
    _target = _progress = shown ? 1.0f : 0.0f;
    gameObject()->SetActive(shown);
    Apply();
}

bool UiPanel::IsTransitioning() const {
    return _reshow || (gameObject()->ActiveSelf() && _progress != _target);
}

void UiPanel::Update(float dt) {
    if (_progress != _target) {
        scene().RequestFrame(Scene::Motion::Active);
        // With duration 0.3, a dt of 0.03 moves progress by 0.1. A duration of 0 finishes in one
        // update.
        float step = duration > 0.0f ? dt / duration : 1.0f;
        _progress =
            _target > _progress ? std::min(_target, _progress + step) : std::max(_target, _progress - step);
        Apply();
    }
    // Also when the panel already stood at 0 (a pulse right after a show): the re-show must still come.
    if (_progress <= 0.0f && _target <= 0.0f) {
        if (_reshow) {
            _reshow = false;
            _target = 1.0f;
        } else {
            gameObject()->SetActive(false);
        }
    }
}

void UiPanel::Apply() {
    auto* rect = GetComponent<UiRect>();
    if (!rect) return;
    // Appearing overshoots a little; going accelerates away.
    bool showing = _target >= _progress;
    float eased = showing ? ApplyEase(Ease::OutBack, _progress) : ApplyEase(Ease::Out, _progress);
    // Overshoot takes eased above 1, which turns the shift briefly past the resting place.
    rect->shift = slide * (1.0f - eased);
    rect->alpha = std::clamp(ApplyEase(Ease::Out, _progress), 0.0f, 1.0f);
}

}  // namespace hr
