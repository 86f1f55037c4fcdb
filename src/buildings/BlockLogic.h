// One floor of a bracket: stacks on the block below through its socket, appears at once or grows in,
// morphs its windows in, takes the selection material and flies up when its building is bombed.
#pragma once
#include <functional>
#include <string>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

class BlockAnimManager;
class BracketLogic;
class SmartFlyAnimator;

class BlockLogic : public Component {
public:
    hr::BlockType BlockType = hr::BlockType::V00_Simple;
    Ref<GameObject> Socket;
    Ref<GameObject> Visuals;
    int BaseFloor = 0;
    int BracketFloor = 0;
    int Row = 0;
    int Column = 0;

    void Awake() override;

    void OnPlacementSetup(int row, int column, BracketLogic* bracket);
    bool Select();
    void Deselect();
    void Bomb();
    void SwapSelectionMaterial(bool isSelected);
    void StackOnTop(GameObject* topTransform);
    void HideFlat();
    void Hide();
    void GrowAnimated(bool doMorphIn, GrowDoneCallback growDoneCallback);
    void GrowInstantly(bool doMorphIn);
    // GrowAnimated for a block without a driver, which grows at once and has nothing to call back;
    // false, and nothing done, when it has a driver.
    bool GrowAtOnce(bool doMorphIn);
    void OnGrowDone();
    void Morph(BlockAnimDoneCallback morphDoneCallback);
    void StartSmartFlyAnim(float delay, float acceleration);

    BracketLogic* GetBracket() const { return _bracket.Get(); }
    BlockAnimManager* GetAnimManager() const { return _animManager.Get(); }
    SmartFlyAnimator* GetSmartFlyAnimator() const { return _smartFlyAnimator.Get(); }
    bool HasPendingGrow() const { return static_cast<bool>(_growDoneCallback); }

    bool IsSelectionShown() const { return !_ownMaterials.empty(); }

private:
    void SelectBelow(GameObject* node, const MaterialPtr& selected);

    // The renderers' own materials while the active theme's selection material covers them.
    std::vector<std::pair<Ref<MeshRenderer>, MaterialPtr>> _ownMaterials;

    Ref<SmartFlyAnimator> _smartFlyAnimator;
    Ref<BlockAnimManager> _animManager;
    Ref<BracketLogic> _bracket;
    GrowDoneCallback _growDoneCallback;
};

}  // namespace hr
