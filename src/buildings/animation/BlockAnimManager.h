// Grows a block in with "Block_Grow" and morphs its windows in, reporting each end once.
#pragma once
#include <string>

#include "buildings/SharedTypes.h"
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

// Keeps growing and morphing apart, with a player and a pending callback for each, so one can
// finish while the other still runs.
class BlockAnimManager : public Component {
public:
    Ref<AnimationPlayer> MorphAnimation;
    Ref<SkinnedMeshRenderer> MorphMesh;

    void Awake() override;
    void OnAnimationEvent(const std::string& name) override;

    void StartGrowAnim(bool doMorphIn, BlockAnimDoneCallback animDoneCallback);
    void StartMorphAnim(BlockAnimDoneCallback morphDoneCallback);
    void SetMorph(bool isMorphedIn);
    void OnStartMorphAnim();
    void OnMorphAnimDone();
    void OnGrowAnimDone();

    AnimationPlayer* GetAnimation() const { return _animation.Get(); }

private:
    Ref<AnimationPlayer> _animation;
    // Tells the next OnStartMorphAnim to play the morph; cleared once the morph ends or cannot
    // start.
    bool _doMorphIn = false;
    // A new start replaces a callback still waiting here, and the old one is then never called.
    BlockAnimDoneCallback _animDoneCallback;
    BlockAnimDoneCallback _morphDoneCallback;
};

}  // namespace hr
