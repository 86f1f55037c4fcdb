// A roof: stage targets from the building's height, one grow clip per stage, then the idle loop.
#include "buildings/RoofLogic.h"

#include "audio/AudioSelector.h"
#include "platform/EditorValues.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "production/BuildingGenerator.h"

namespace hr {

HR_EDITOR_VALUES(RoofLogic) {
    v.Field("_debug", &RoofLogic::_debug, "log every roof's height, target and clip lines");
}

void RoofLogic::Awake() {
    _animState = 0;
    _targetAnimState = 0;
    _animation.Reset(GetComponent<AnimationPlayer>());
    _animationNames.clear();
    if (AnimationPlayer* player = _animation.Get()) {
        _animationNames.reserve(player->ClipCount());
        for (int i = 0; i < player->ClipCount(); ++i) _animationNames.push_back(player->ClipAt(i)->name);
    }
    Hide();
    _animState = 0;
}

void RoofLogic::OnAnimationEvent(const std::string& name) {
    if (name == "OnMorphAnimDone") OnMorphAnimDone();
}

void RoofLogic::Hide() {
    if (Visuals) Visuals->SetActive(false);
}

void RoofLogic::HideFlat() {
    Hide();
    _animState = 0;
}

void RoofLogic::SetTargetState(int buildingHeight) {
    if (_debug) Debug::Log("Height " + std::to_string(buildingHeight));
    std::array<int, 6> at;
    std::copy(std::begin(BuildingGenerator::DefaultRoofAt), std::end(BuildingGenerator::DefaultRoofAt),
              at.begin());
    // The production line's stage heights, or the defaults where there is none.
    if (const BuildingGenerator* g = BuildingGenerator::Instance)
        at = {g->Roof1At, g->Roof2At, g->Roof3At, g->Roof4At, g->Roof5At, g->Roof6At};
    for (int stage = 6; stage >= 1; --stage) {
        if (buildingHeight >= at[stage - 1]) {
            _targetAnimState = stage;
            if (_debug) Debug::Log("HeightTarget " + std::to_string(stage));
            break;
        }
    }
    CheckForAnimation();
}

void RoofLogic::CheckForAnimation() {
    if (_debug) Debug::Log("Check " + std::to_string(_targetAnimState));
    if (_animState < _targetAnimState) {
        MorphToNextState(RoofAnimDirection::grow);
    } else {
        StartIdleAnimation();
    }
}

void RoofLogic::StartMorphAnimation(RoofAnimDirection direction) {
    MorphToNextState(direction);
}

void RoofLogic::MorphToNextState(RoofAnimDirection direction) {
    if (_debug)
        Debug::Log("Anim " + std::to_string(_animState) + " Target " + std::to_string(_targetAnimState));
    if (Visuals) Visuals->SetActive(true);
    if (direction == RoofAnimDirection::shrink) return;
    if (_animState < 0 || _animState >= GrowClipCount) return;
    AudioSelector::Instance->PlaySoundRoofGrow(_animState + 1);
    PlayClipAt(_animState);
    if (_debug) Debug::Log("Play Grow " + std::to_string(_animState + 1));
    _animState += 1;
}

void RoofLogic::OnMorphAnimDone() {
    CheckForAnimation();
}

void RoofLogic::StartIdleAnimation() {
    if (_animState < 3 || _animState > 6) return;
    PlayClipAt(FirstIdleClip + _animState - 3);
    if (_debug) Debug::Log("Play Idle " + std::to_string(_animState - 2));
}

void RoofLogic::SetIndicatorHeight(int height) {
    for (const Ref<WorldText>& indicator : HeightIndicators)
        if (indicator) indicator->text = std::to_string(height);
}

void RoofLogic::PlayClipAt(int index) {
    AnimationPlayer* player = _animation.Get();
    if (!player || index < 0 || index >= static_cast<int>(_animationNames.size())) {
        Debug::LogWarning("RoofLogic: " + gameObject()->GetName() + " has no clip at position " +
                          std::to_string(index));
        return;
    }
    player->Play(_animationNames[index]);
}

}  // namespace hr
