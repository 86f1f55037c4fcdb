// The block's animation driver: "Block_Grow", the window morph and the blend shape behind it.
#include "buildings/animation/BlockAnimManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hr {

// Starts a block's grow and morph clips and turns their events into two independent callbacks. The
// grow clip's events lead to OnStartMorphAnim and OnGrowAnimDone, while the morph runs on a second
// player whose end arrives at OnMorphAnimDone. Each callback is stored before its clip starts,
// since a clip that cannot play makes the report come at once, before the start method has
// returned.
void BlockAnimManager::Awake() {
    _animation.Reset(GetComponent<AnimationPlayer>());
    SetMorph(false);
}

void BlockAnimManager::OnAnimationEvent(const std::string& name) {
    if (name == "OnStartMorphAnim") {
        OnStartMorphAnim();
    } else if (name == "OnMorphAnimDone") {
        OnMorphAnimDone();
    } else if (name == "OnGrowAnimDone") {
        OnGrowAnimDone();
    }
}

void BlockAnimManager::SetMorph(bool isMorphedIn) {
    // The weight runs against the flag: 100 is the look before the morph, 0 is fully morphed in.
    if (SkinnedMeshRenderer* mesh = MorphMesh.Get()) mesh->blendShapeWeight = isMorphedIn ? 0.0f : 100.0f;
}

void BlockAnimManager::StartGrowAnim(bool doMorphIn, BlockAnimDoneCallback animDoneCallback) {
    _doMorphIn = doMorphIn;
    _animDoneCallback = std::move(animDoneCallback);
    if (!_animation || !_animation->Play("Block_Grow")) {
        // Without the clip its events never come; a merge would wait for this block forever.
        Debug::LogWarning("BlockAnimManager: " + gameObject()->GetName() + " cannot play \"Block_Grow\"");
        OnStartMorphAnim();
        OnGrowAnimDone();
    }
}

void BlockAnimManager::StartMorphAnim(BlockAnimDoneCallback morphDoneCallback) {
    _doMorphIn = true;
    _morphDoneCallback = std::move(morphDoneCallback);
    OnStartMorphAnim();
}

void BlockAnimManager::OnStartMorphAnim() {
    AnimationPlayer* morph = MorphAnimation.Get();
    // A playing clip leaves the flag and callback in place for OnMorphAnimDone. Without a player,
    // a request or a clip at position 0, the end is reported right here.
    if (morph && _doMorphIn && morph->PlayAt(0)) return;
    _doMorphIn = false;
    CallAndDrop(_morphDoneCallback);
}

void BlockAnimManager::OnMorphAnimDone() {
    _doMorphIn = false;
    CallAndDrop(_morphDoneCallback);
}

void BlockAnimManager::OnGrowAnimDone() {
    CallAndDrop(_animDoneCallback);
}

}  // namespace hr
