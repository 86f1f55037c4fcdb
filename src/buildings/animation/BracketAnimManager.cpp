// The bracket's animation driver: placement, anticipation, merge and fall clips and their callbacks.
#include "buildings/animation/BracketAnimManager.h"

#include "audio/AudioSelector.h"
#include "buildings/BracketLogic.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hr {

void BracketAnimManager::Awake() {
    _animation.Reset(GetComponent<AnimationPlayer>());
    _bracket.Reset(GetComponent<BracketLogic>());
}

void BracketAnimManager::OnAnimationEvent(const std::string& name) {
    if (name == "OnPlacementAnimDone") {
        OnPlacementAnimDone();
    } else if (name == "OnAnticipationAnimDone") {
        OnAnticipationAnimDone();
    } else if (name == "OnMergeAnimDone") {
        OnMergeAnimDone();
    } else if (name == "OnFallAnimDone") {
        OnFallAnimDone();
    }
}

void BracketAnimManager::Play(const char* clip) {
    if (!_animation || !_animation->Play(clip))
        Debug::LogWarning("BracketAnimManager: " + gameObject()->GetName() + " cannot play \"" + clip + "\"");
}

void BracketAnimManager::SetToStandardScale() {
    if (Visuals) Visuals->localScale = StandardScale;
}

void BracketAnimManager::StartPlacementAnim(BracketAnimMode animMode,
                                            BracketAnimDoneCallback placementDoneCallback) {
    _bracketAnimMode = animMode;
    _appearAnticipationPassed = false;
    if (animMode == BracketAnimMode::None) return;
    _placementDoneCallback = std::move(placementDoneCallback);
    if (Visuals) Visuals->localScale = PlacementScale;
    Play("Appear");
}

void BracketAnimManager::OnPlacementAnimDone() {
    CallAndDrop(_placementDoneCallback);
}

void BracketAnimManager::StartMergeAnticipationAnim(bool wasJustPlaced, BracketAnimMode animMode,
                                                    BracketAnimDoneCallback anticipationDoneCallback,
                                                    BracketAnimDoneCallback animDoneCallback) {
    _bracketAnimMode = animMode;
    if (animMode == BracketAnimMode::None) return;
    _anticipationDoneCallback = std::move(anticipationDoneCallback);
    _mergeDoneCallback = std::move(animDoneCallback);
    const bool appearAlreadyPassed = _appearAnticipationPassed;
    _appearAnticipationPassed = false;
    if (!wasJustPlaced) {
        Play("Bounce");
    } else if (appearAlreadyPassed) {
        // The brackets of one building land in the same frame; the merge pass starts with the last
        // landing, after "Appear" of the others has already passed its anticipation moment. Waiting
        // for it would never end, so that moment is taken as now.
        OnAnticipationAnimDone();
    }
}

void BracketAnimManager::OnAnticipationAnimDone() {
    switch (_bracketAnimMode) {
        case BracketAnimMode::MergeToNeighbour:
            Play("Merge");
            break;
        case BracketAnimMode::MergeToGround:
            Play("Dissolve");
            break;
        case BracketAnimMode::SimplePlacement:
        case BracketAnimMode::MergeToSelf:
        case BracketAnimMode::JoinedBounce:
            Play("Rest");
            break;
        default:
            break;
    }
    // Only the placement's own anticipation can be missed by a merge started later in the frame.
    _appearAnticipationPassed = !_anticipationDoneCallback && !_mergeDoneCallback;
    CallAndDrop(_anticipationDoneCallback);
}

void BracketAnimManager::OnMergeAnimDone() {
    if (_bracketAnimMode == BracketAnimMode::MergeToGround) {
        if (Visuals) Visuals->SetActive(false);
        CallAndDrop(_mergeDoneCallback);
    } else if (_bracketAnimMode == BracketAnimMode::MergeToNeighbour) {
        if (Visuals) Visuals->SetActive(false);
        Play("Shrink");
    } else {
        CallAndDrop(_mergeDoneCallback);
    }
}

void BracketAnimManager::OnFallAnimDone() {
    BracketLogic* bracket = _bracket.Get();
    if (bracket && bracket->BracketAbove) AudioSelector::Instance->PlaySoundDrop();
    CallAndDrop(_mergeDoneCallback);
}

}  // namespace hr
