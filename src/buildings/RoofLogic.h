// The roof on a bracket's top block: steps through up to six stages, one grow clip at a time, as the
// building grows, then loops the idle clip of its stage; shows the bracket's floor count.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

enum class RoofAnimDirection { grow = 0, shrink = 1 };

class RoofLogic : public Component {
public:
    // Clip positions in the player's list: grow clips to stages 1..6, then idle loops of stages 3..6.
    static constexpr int GrowClipCount = 6;
    static constexpr int FirstIdleClip = 6;
    static constexpr int ClipCount = 10;

    Ref<GameObject> Visuals;
    std::vector<Ref<WorldText>> HeightIndicators;
    bool _debug = false;

    void Awake() override;
    void OnAnimationEvent(const std::string& name) override;

    void HideFlat();
    void Hide();
    void SetTargetState(int buildingHeight);
    void CheckForAnimation();
    void StartMorphAnimation(RoofAnimDirection direction);
    void StartIdleAnimation();
    void OnMorphAnimDone();
    void MorphToNextState(RoofAnimDirection direction);
    void SetIndicatorHeight(int height);

    int AnimState() const { return _animState; }
    int TargetAnimState() const { return _targetAnimState; }
    const std::vector<std::string>& AnimationNames() const { return _animationNames; }

private:
    void PlayClipAt(int index);

    int _animState = 0;
    int _targetAnimState = 0;
    Ref<AnimationPlayer> _animation;
    std::vector<std::string> _animationNames;
};

}  // namespace hr
