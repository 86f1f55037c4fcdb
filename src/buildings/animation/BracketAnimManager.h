// Plays a bracket's placement and merge clips and turns their events into the bracket's callbacks.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "buildings/SharedTypes.h"
#include "platform/Animation.h"
#include "platform/Component.h"

namespace hr {

// Chains clips by their events: a start method stores the mode and callbacks, and later events
// pick the next clip from that mode. A merge into a neighbour runs "Merge", then "Shrink", and
// reports its end from OnFallAnimDone, whereas a merge into the ground or a rest reports it from
// OnMergeAnimDone. With mode None no clip starts and the callbacks passed in are dropped uncalled.
class BracketLogic;

class BracketAnimManager : public Component {
public:
    glm::vec3 StandardScale{0.8f, 1.0f, 0.8f};
    glm::vec3 PlacementScale{0.5f, 0.1f, 0.5f};
    Ref<GameObject> Visuals;

    void Awake() override;
    void OnAnimationEvent(const std::string& name) override;

    void SetToStandardScale();
    void StartPlacementAnim(BracketAnimMode animMode, BracketAnimDoneCallback placementDoneCallback);
    void OnPlacementAnimDone();
    // After a placement the merge waits for the anticipation event of the running "Appear", or
    // goes on at once if that has passed; otherwise "Bounce" is played.
    void StartMergeAnticipationAnim(bool wasJustPlaced, BracketAnimMode animMode,
                                    BracketAnimDoneCallback anticipationDoneCallback,
                                    BracketAnimDoneCallback animDoneCallback);
    void OnAnticipationAnimDone();
    void OnMergeAnimDone();
    void OnFallAnimDone();

    BracketAnimMode Mode() const { return _bracketAnimMode; }
    AnimationPlayer* GetAnimation() const { return _animation.Get(); }

private:
    void Play(const char* clip);

    Ref<AnimationPlayer> _animation;
    Ref<BracketLogic> _bracket;
    BracketAnimMode _bracketAnimMode = BracketAnimMode::None;
    BracketAnimDoneCallback _placementDoneCallback;
    BracketAnimDoneCallback _anticipationDoneCallback;
    BracketAnimDoneCallback _mergeDoneCallback;
    bool _appearAnticipationPassed = false;  // "Appear" raised its anticipation before any merge started
};

}  // namespace hr
