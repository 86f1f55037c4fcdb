// One segment of a building: a run of blocks of one colour with an optional roof. Carries out the
// solver's decisions: floor ranges, block growth and upgrades, roof, placement and merge animations,
// and reports the end of a merge exactly once.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "production/BlockGenerator.h"

namespace hr {

// Holds the state of one bracket in a stack, together with the entry points through which it is
// built, animated and merged. Brackets form a chain through BracketBelow and BracketAbove, and an
// empty link alone marks the end of that chain. The logical size in BlockCount is kept apart from
// the block objects in _blocks, so either can be read or reset without the other. The animation
// driver is a separate component on the same object; it looks this one up and reads BracketAbove
// when a fall ends.
class BaseLogic;
class BlockLogic;
class BracketAnimManager;
class GroundField;
class RoofLogic;
class SolverClient;

class BracketLogic : public Component {
public:
    Ref<GameObject> AnimatedTransform;
    Ref<GameObject> Socket;
    Ref<GameObject> AnimRotationTransform;
    Ref<GameObject> ConstraintPivot;
    bool _debug = false;
    // The hr:: prefix is needed because the member has the same name as its type and hides it
    // inside the class.
    Ref<hr::SolverClient> SolverClient;
    // The two links describe one chain from both sides, so a restack must keep them in step: if A
    // has B above it, B needs A below it. Otherwise IsBaseBracket and IsTopBracket no longer agree
    // on where the stack ends.
    Ref<BracketLogic> BracketBelow;
    Ref<BracketLogic> BracketAbove;
    BlockColor Color = BlockColor::None;
    int FloorBase = 0;
    int FloorTop = 0;
    int BlockCount = 0;
    bool WasBombed = false;
    bool IsWindowed = false;
    bool WasPulled = false;

    void Awake() override;

    void OnCreationSetup(BlockColor color, int initialBlocksCount);
    void SetPresetAnimScale();
    void OnPlacementSetup(BaseLogic* buildingBase, GroundField* ground, bool wasPreset);
    bool Select();
    void Deselect();
    void Bomb();
    void UnregisterFromSolverServer();
    void SwapSelectionMaterial(bool isSelected);
    void StackOnTop(BracketLogic* topBracket);
    void UpdateFloorHeights();
    void UpdateBlockTypes(bool isPreset);
    // UpdateBlockTypes(false) for a caller that walks every bracket during one solve (`solve`, never
    // 0): the building's colour state is worked out by the caller, and a bracket whose blocks, count,
    // floors, colour state and window rule are all as its last walk in this solve found them has every
    // block at its type already, so only that walk's music and height calls come again.
    void UpdateMergedBlockTypes(bool multicolor, unsigned solve);
    bool IsBaseBracket() const { return !BracketBelow; }
    bool IsTopBracket() const { return !BracketAbove; }
    void ClearBlockCount() { BlockCount = 0; }
    void AddBlockCount(int numberOfBlocks);
    void AddBlocks(int numberOfBlocks, bool isPresetBuilding);
    void AddRoof();
    void AdjustRoofAnimStage();
    void SwapBlocks(int blockIndex, BlockType newBlockType);
    void ParentToBracketBase(GameObject* otherTransform);
    void RotateAnimation(float degrees);
    void Remove(bool wasBombed);
    void FlagAsJustFallen();
    bool DoFloorsTouch(const BracketLogic* neighbourBracket) const;
    void StartPlacement(BracketAnimMode mode, BracketAnimDoneCallback placementDoneCallback);
    void StartMerge(bool wasJustPlaced, BracketAnimMode mode, BracketAnimDoneCallback mergeDoneCallback);
    void OnStartBlockGrow();
    void OnPartialMergeDone();
    void OnMergeDone();
    void StartSwapMorph();
    void StartSmartFlyAnim(int buildingHeight);
    void SetIndicatorHeight();
    std::string ToString() const;

    BaseLogic* GetBase() const { return _base.Get(); }
    void SetBase(BaseLogic* base);
    // Hands out the live list, not a copy: adding or removing blocks while a caller walks it can
    // invalidate the caller's iterators.
    const std::vector<Ref<BlockLogic>>& GetBlocks() const { return _blocks; }
    int GetBlockObjectCount() const { return static_cast<int>(_blocks.size()); }
    RoofLogic* GetRoof() const { return _roof.Get(); }
    BracketAnimManager* GetAnimManager() const { return _animManager.Get(); }
    int GetRow() const { return _row; }
    int GetColumn() const { return _column; }
    int ExpectedMergeDoneCallbackCount() const { return _expectedMergeDoneCallbackCount; }
    int GrowingBlockCount() const { return static_cast<int>(_growingBlocks.size()); }
    int MorphingBlockCount() const { return static_cast<int>(_morphingBlocks.size()); }
    GameObject* GetBaseBlock() const { return _baseBlock.Get(); }

private:
    bool IsBuildingMulticolor() const;
    int ClientId() const;
    void UpdateBlockTypes(bool isPreset, bool multicolor, unsigned solve);
    void AddRoof(bool multicolor);

    Ref<BracketAnimManager> _animManager;
    Ref<BaseLogic> _base;
    Ref<GameObject> _baseBlock;
    std::vector<Ref<BlockLogic>> _blocks;
    std::vector<Ref<BlockLogic>> _growingBlocks;
    std::vector<Ref<BlockLogic>> _morphingBlocks;
    Ref<RoofLogic> _roof;
    int _blocksAddedCount = 0;
    int _row = 0;
    int _column = 0;
    BracketAnimDoneCallback _mergeDoneCallback;
    unsigned _mergeStarts = 0;  // tells OnMergeDone whether its callback started another merge
    int _expectedMergeDoneCallbackCount = 0;
    // What the last block-type update after a merge saw and how many music and height calls it made.
    struct TypeUpdate {
        unsigned solve = 0;  // 0: matches no walk
        bool multicolor = false;
        int floorBase = 0;
        int blockCount = 0;
        size_t blocks = 0;
        const BlockGenerator* generator = nullptr;
        BlockGenerator::Rules rules;
        int calls = 0;
    };
    TypeUpdate _lastTypeUpdate;
};

}  // namespace hr
