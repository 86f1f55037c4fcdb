// A bracket: floors, block growth and upgrades, roof, placement and merge animations, merge
// callback counting and removal.
#include "buildings/BracketLogic.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "audio/AudioSelector.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/RoofLogic.h"
#include "buildings/animation/BracketAnimManager.h"
#include "buildings/animation/SmartFlySettings.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/BlockGenerator.h"
#include "rules/Decisions.h"
#include "solver/SolverClient.h"
#include "solver/SolverServer.h"

namespace hr {

HR_EDITOR_VALUES(BracketLogic) {
    v.Field("_debug", &BracketLogic::_debug, "log every bracket's placement, merge and callback lines");
}

namespace {
bool IsUpgradedBlockType(BlockType current, BlockType target) {
    return current == BlockType::V00_Simple && target == BlockType::V01_Morph;
}
bool IsMorphingBlockType(BlockType type) {
    return type == BlockType::V01_Morph;
}

// The active theme's generator decides block types and roofs and makes both.
BlockType FindFloorBlockType(int bracketFloor, int baseFloor, bool isMulticolor) {
    return BlockGenerator::Instance->FindFloorBlockType(bracketFloor, baseFloor, isMulticolor);
}

bool HasRoof(int baseFloor, bool isMulticolor) {
    return BlockGenerator::Instance->HasRoof(baseFloor, isMulticolor);
}

BlockLogic* CreateBlock(BlockColor color, BlockType type) {
    return BlockGenerator::Instance->CreateBlock(color, type);
}

RoofLogic* CreateRoof(BlockColor color, BlockType type) {
    return BlockGenerator::Instance->CreateRoof(color, type);
}

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void BracketLogic::Awake() {
    WasBombed = false;
    _blocksAddedCount = 0;
    _blocks.clear();
    _growingBlocks.clear();
    _morphingBlocks.clear();
    SolverClient.Reset(GetComponent<hr::SolverClient>());
    _animManager.Reset(GetComponent<BracketAnimManager>());
}

bool BracketLogic::IsBuildingMulticolor() const {
    BaseLogic* base = _base.Get();
    return base && base->IsMulticolor();
}

void BracketLogic::SetBase(BaseLogic* base) {
    _base.Reset(base);
}

int BracketLogic::ClientId() const {
    // The client's Id is the field id; a bracket without a client shows the same number.
    if (const hr::SolverClient* client = SolverClient.Get()) return client->Id;
    return _row * 5 + _column + 1;
}

void BracketLogic::OnCreationSetup(BlockColor color, int initialBlocksCount) {
    Color = color;
    if (initialBlocksCount > 0) {
        BlockCount += initialBlocksCount;
        _blocksAddedCount = initialBlocksCount;
        AddBlocks(initialBlocksCount, true);
    }
    if (BracketAnimManager* anim = _animManager.Get()) anim->SetToStandardScale();
}

void BracketLogic::SetPresetAnimScale() {
    if (AnimatedTransform) AnimatedTransform->localScale = glm::vec3(0.8f, 0.9f, 0.8f);
}

void BracketLogic::AddBlockCount(int numberOfBlocks) {
    BlockCount += numberOfBlocks;
    _blocksAddedCount = numberOfBlocks;
}

void BracketLogic::AddBlocks(int numberOfBlocks, bool isPresetBuilding) {
    _lastTypeUpdate.solve = 0;
    // Making blocks pulls no bracket, so the building's colour state holds for the whole call.
    const bool multicolor = !isPresetBuilding && IsBuildingMulticolor();
    for (int n = 0; n < numberOfBlocks; ++n) {
        BlockLogic* previousTop = _blocks.empty() ? nullptr : _blocks.back().Get();
        const int k = static_cast<int>(_blocks.size());
        const BlockType type =
            isPresetBuilding ? BlockType::V00_Simple : FindFloorBlockType(k, FloorBase + k, multicolor);
        BlockLogic* block = CreateBlock(Color, type);
        if (!block) break;
        _blocks.emplace_back(block);
        if (!isPresetBuilding) {
            block->OnPlacementSetup(_row, _column, this);
            block->HideFlat();
            _growingBlocks.emplace_back(block);
        }
        if (previousTop) {
            previousTop->StackOnTop(block->gameObject());
        } else {
            ParentToBracketBase(block->gameObject());
        }
    }
    BlockLogic* top = _blocks.empty() ? nullptr : _blocks.back().Get();
    if (!top) {
        ParentToBracketBase(ConstraintPivot.Get());
        return;
    }
    top->StackOnTop(ConstraintPivot.Get());
    if (!isPresetBuilding && !_roof) {
        AddRoof(multicolor);
    } else if (RoofLogic* roof = _roof.Get()) {
        top->StackOnTop(roof->gameObject());
    }
}

void BracketLogic::AddRoof() {
    if (!_blocks.empty()) AddRoof(IsBuildingMulticolor());
}

void BracketLogic::AddRoof(bool multicolor) {
    if (_blocks.empty()) return;
    if (!HasRoof(FloorBase + static_cast<int>(_blocks.size()), multicolor)) return;
    RoofLogic* roof = CreateRoof(Color, BlockType::V01_Morph);
    if (!roof) return;
    _roof.Reset(roof);
    if (BlockLogic* top = _blocks.back().Get()) top->StackOnTop(roof->gameObject());
    AdjustRoofAnimStage();
}

void BracketLogic::AdjustRoofAnimStage() {
    RoofLogic* roof = _roof.Get();
    BaseLogic* base = _base.Get();
    if (roof && base) roof->SetTargetState(base->GetBuildingHeight());
}

void BracketLogic::SetIndicatorHeight() {
    if (RoofLogic* roof = _roof.Get()) roof->SetIndicatorHeight(BlockCount);
}

void BracketLogic::UpdateFloorHeights() {
    for (BracketLogic* b = this; b; b = b->BracketAbove.Get()) {
        const BracketLogic* below = b->BracketBelow.Get();
        rules::FloorRange(!b->_blocks.empty(), b->BlockCount, below != nullptr, below ? below->FloorTop : 0,
                          b->FloorBase, b->FloorTop);
    }
}

bool BracketLogic::DoFloorsTouch(const BracketLogic* neighbourBracket) const {
    if (!neighbourBracket) return false;
    return rules::FloorsTouch(BlockCount, FloorBase, FloorTop, neighbourBracket->BlockCount,
                              neighbourBracket->FloorBase, neighbourBracket->FloorTop);
}

void BracketLogic::UpdateBlockTypes(bool isPreset) {
    UpdateBlockTypes(isPreset, !isPreset && IsBuildingMulticolor(), 0);
}

void BracketLogic::UpdateMergedBlockTypes(bool multicolor, unsigned solve) {
    const TypeUpdate& last = _lastTypeUpdate;
    const BlockGenerator* generator = BlockGenerator::Instance;
    if (solve == 0 || last.solve != solve || last.multicolor != multicolor || last.floorBase != FloorBase ||
        last.blockCount != BlockCount || last.blocks != _blocks.size() || last.generator != generator ||
        !(last.rules == generator->CurrentRules())) {
        UpdateBlockTypes(false, multicolor, solve);
        return;
    }
    for (int i = 0; i < last.calls; ++i) {
        AudioSelector::Instance->SetBlockLevelMusic(BlockCount);
        JuiceManager::Instance->OnHeightGain(BlockCount);
    }
    if (!_roof) AddRoof(multicolor);
}

void BracketLogic::UpdateBlockTypes(bool isPreset, bool multicolor, unsigned solve) {
    // Every bracket runs this twice a round; the building's colours do not change inside the walk.
    _lastTypeUpdate.solve = 0;
    int calls = 0;
    for (int i = 0; i < static_cast<int>(_blocks.size()); ++i) {
        BlockLogic* block = _blocks[i].Get();
        if (!block) continue;
        block->BracketFloor = i;
        block->BaseFloor = FloorBase + i;
        if (isPreset) continue;
        const BlockType target = FindFloorBlockType(block->BracketFloor, block->BaseFloor, multicolor);
        if (target == BlockType::V01_Morph) IsWindowed = true;
        if (IsUpgradedBlockType(block->BlockType, target)) SwapBlocks(i, target);
        if (!multicolor) {
            AudioSelector::Instance->SetBlockLevelMusic(BlockCount);
            JuiceManager::Instance->OnHeightGain(BlockCount);
            ++calls;
        }
    }
    if (isPreset) return;
    if (!_roof) AddRoof(multicolor);
    const BlockGenerator* generator = BlockGenerator::Instance;
    _lastTypeUpdate = {
        solve, multicolor, FloorBase, BlockCount, _blocks.size(), generator, generator->CurrentRules(),
        calls};
}

void BracketLogic::SwapBlocks(int blockIndex, BlockType newBlockType) {
    if (blockIndex < 0 || blockIndex >= static_cast<int>(_blocks.size())) return;
    _lastTypeUpdate.solve = 0;
    BlockLogic* old = _blocks[blockIndex].Get();
    BlockLogic* below = blockIndex > 0 ? _blocks[blockIndex - 1].Get() : nullptr;
    BlockLogic* above =
        blockIndex + 1 < static_cast<int>(_blocks.size()) ? _blocks[blockIndex + 1].Get() : nullptr;

    BlockLogic* fresh = CreateBlock(Color, newBlockType);
    if (!fresh) return;
    fresh->OnPlacementSetup(_row, _column, this);
    if (below) {
        below->StackOnTop(fresh->gameObject());
    } else {
        ParentToBracketBase(fresh->gameObject());
    }
    if (above) fresh->StackOnTop(above->gameObject());
    _blocks[blockIndex].Reset(fresh);
    if (old) {
        old->Hide();
        scene().Destroy(old->gameObject());
    }
    if (blockIndex == static_cast<int>(_blocks.size()) - 1) {
        fresh->StackOnTop(ConstraintPivot.Get());
        if (RoofLogic* roof = _roof.Get()) fresh->StackOnTop(roof->gameObject());
    } else {
        ParentToBracketBase(ConstraintPivot.Get());
    }
    if (IsMorphingBlockType(newBlockType)) _morphingBlocks.emplace_back(fresh);
}

void BracketLogic::StartSwapMorph() {
    // Run for every bracket twice a round; most have nothing to morph.
    if (_morphingBlocks.empty()) return;
    std::vector<Ref<BlockLogic>> morphing;
    morphing.swap(_morphingBlocks);
    for (const Ref<BlockLogic>& block : morphing)
        if (block) block->Morph(nullptr);
    morphing.clear();
    if (_morphingBlocks.empty()) _morphingBlocks.swap(morphing);
}

void BracketLogic::ParentToBracketBase(GameObject* otherTransform) {
    if (!otherTransform) return;
    _baseBlock.Reset(otherTransform);
    otherTransform->SetParent(AnimatedTransform ? AnimatedTransform.Get() : gameObject(), false);
    otherTransform->localPosition = glm::vec3(0.0f);
    otherTransform->localScale = glm::vec3(1.0f, otherTransform->localScale.Get().y, 1.0f);
}

void BracketLogic::RotateAnimation(float degrees) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (AnimRotationTransform) AnimRotationTransform->SetRotation(glm::angleAxis(glm::radians(degrees), up));
    if (GameObject* baseBlock = _baseBlock.Get())
        baseBlock->localRotation = glm::angleAxis(glm::radians(-degrees), up);
}

void BracketLogic::OnPlacementSetup(BaseLogic* buildingBase, GroundField* ground, bool wasPreset) {
    _base.Reset(buildingBase);
    if (ground) {
        _row = ground->Row;
        _column = ground->Column;
    }
    if (hr::SolverClient* client = SolverClient.Get()) client->Setup(this, buildingBase, ground, wasPreset);
    for (const Ref<BlockLogic>& block : _blocks)
        if (block) block->OnPlacementSetup(_row, _column, this);
    if (wasPreset) SetPresetAnimScale();
}

bool BracketLogic::Select() {
    if (WasBombed) return false;
    if (BaseLogic* base = _base.Get()) base->Select();
    return true;
}

void BracketLogic::Deselect() {
    if (BaseLogic* base = _base.Get()) base->Deselect();
}

void BracketLogic::Bomb() {
    if (BaseLogic* base = _base.Get()) base->Bomb();
}

void BracketLogic::UnregisterFromSolverServer() {
    if (SolverClient) SolverServer::Instance->UnregisterSolverClient(SolverClient.Get());
}

void BracketLogic::SwapSelectionMaterial(bool isSelected) {
    for (const Ref<BlockLogic>& block : _blocks)
        if (block) block->SwapSelectionMaterial(isSelected);
}

void BracketLogic::StackOnTop(BracketLogic* topBracket) {
    if (!topBracket || topBracket == this) return;
    BracketAbove.Reset(topBracket);
    topBracket->BracketBelow.Reset(this);
    GameObject* object = topBracket->gameObject();
    object->SetParent(Socket ? Socket.Get() : gameObject(), false);
    object->localPosition = glm::vec3(0.0f);
}

void BracketLogic::Remove(bool wasBombed) {
    if (BracketLogic* above = BracketAbove.Get()) above->FlagAsJustFallen();
    if (BaseLogic* base = _base.Get()) {
        base->RemoveBracket(this, wasBombed);
    } else if (!wasBombed) {
        scene().Destroy(gameObject());
    }
}

void BracketLogic::FlagAsJustFallen() {
    for (BracketLogic* b = this; b; b = b->BracketAbove.Get())
        if (hr::SolverClient* client = b->SolverClient.Get()) client->DidJustFall = true;
}

void BracketLogic::StartPlacement(BracketAnimMode mode, BracketAnimDoneCallback placementDoneCallback) {
    if (_debug) Debug::Log("BracketLogic " + std::to_string(ClientId()) + ": Start Placement");
    if (IsBaseBracket())
        if (BaseLogic* base = _base.Get()) base->PositionBuildingOnGround(false);
    if (BracketAnimManager* anim = _animManager.Get()) {
        anim->StartPlacementAnim(mode, std::move(placementDoneCallback));
    } else if (placementDoneCallback) {
        // Without a driver no clip event will ever report the landing.
        placementDoneCallback();
    }
    AudioSelector::Instance->PlaySoundPlace();
}

void BracketLogic::StartMerge(bool wasJustPlaced, BracketAnimMode mode,
                              BracketAnimDoneCallback mergeDoneCallback) {
    if (_debug)
        Debug::Log("BracketLogic " + std::to_string(ClientId()) + ": Start Merge - " +
                   TrueFalse(static_cast<bool>(mergeDoneCallback)));
    _mergeDoneCallback = std::move(mergeDoneCallback);
    ++_mergeStarts;
    _expectedMergeDoneCallbackCount += 1;

    Ref<BracketLogic> self(this);
    BracketAnimManager* anim = _animManager.Get();
    // A driver reports the steps later; without one they run at once and no callback is made.
    auto partial = [&self] {
        return BracketAnimDoneCallback([self] {
            if (self) self->OnPartialMergeDone();
        });
    };
    switch (mode) {
        case BracketAnimMode::MergeToSelf: {
            if (anim)
                anim->StartMergeAnticipationAnim(
                    wasJustPlaced, mode,
                    [self] {
                        if (self) self->OnStartBlockGrow();
                    },
                    partial());
            AudioSelector::Instance->PlaySoundGrow(_blocksAddedCount);
            // A merge: the more blocks it adds, the stronger the pad shakes.
            GameState::Instance->Rumble(std::min(0.3f + 0.1f * static_cast<float>(_blocksAddedCount), 0.8f),
                                        180);
            _blocksAddedCount = 0;
            if (!anim) {
                if (self) OnStartBlockGrow();
                if (self) OnPartialMergeDone();
            }
            break;
        }
        case BracketAnimMode::MergeToNeighbour:
        case BracketAnimMode::MergeToGround:
            WasPulled = true;
            [[fallthrough]];
        case BracketAnimMode::JoinedBounce:
            if (anim) {
                anim->StartMergeAnticipationAnim(wasJustPlaced, mode, nullptr, partial());
            } else if (self) {
                OnPartialMergeDone();
            }
            break;
        default:
            break;
    }
}

void BracketLogic::OnStartBlockGrow() {
    if (_debug) Debug::Log("BracketLogic " + std::to_string(ClientId()) + ": Start Block Grow");
    // Counted before any block starts: blocks without a driver report inside GrowAnimated.
    _expectedMergeDoneCallbackCount += static_cast<int>(_growingBlocks.size());
    std::vector<Ref<BlockLogic>> growing;
    growing.swap(_growingBlocks);
    Ref<BracketLogic> self(this);
    for (const Ref<BlockLogic>& block : growing) {
        if (!block) {
            OnPartialMergeDone();  // a block that is gone still owes its callback
            continue;
        }
        if (BaseLogic* base = _base.Get()) base->AddHeightPoints(1);
        if (block->GrowAtOnce(true)) {
            if (self) OnPartialMergeDone();
            continue;
        }
        block->GrowAnimated(true, [self] {
            if (self) self->OnPartialMergeDone();
        });
    }
    // The list keeps its room for the next growth unless a callback started one.
    growing.clear();
    if (_growingBlocks.empty()) _growingBlocks.swap(growing);
    AdjustRoofAnimStage();
}

void BracketLogic::OnPartialMergeDone() {
    if (_debug)
        Debug::Log("BracketLogic " + std::to_string(ClientId()) + ": Partial Merge " +
                   std::to_string(_expectedMergeDoneCallbackCount) + " Done");
    const int outstanding = _expectedMergeDoneCallbackCount;
    _expectedMergeDoneCallbackCount -= 1;
    if (outstanding == 1) OnMergeDone();
}

void BracketLogic::OnMergeDone() {
    if (_debug) Debug::Log("BracketLogic " + std::to_string(ClientId()) + ": Merge Done");
    if (_mergeDoneCallback) {
        // Kept for the record; the next StartMerge replaces it. Moved out as it may start that merge,
        // and put back unless it did (a copy would allocate on every merge).
        BracketAnimDoneCallback callback = std::move(_mergeDoneCallback);
        _mergeDoneCallback = nullptr;
        Ref<BracketLogic> self(this);
        const unsigned starts = _mergeStarts;
        callback();
        if (BracketLogic* still = self.Get(); still && still->_mergeStarts == starts)
            still->_mergeDoneCallback = std::move(callback);
    } else if (_debug) {
        Debug::Log("BracketLogic " + std::to_string(ClientId()) + " Error: Merge Callback missing!");
    }
}

void BracketLogic::StartSmartFlyAnim(int buildingHeight) {
    const SmartFlySettings* settings = SmartFlySettings::Instance;
    GameObject* root = _base ? _base->gameObject() : nullptr;
    for (int i = 0; i < static_cast<int>(_blocks.size()); ++i) {
        BlockLogic* block = _blocks[i].Get();
        if (!block) continue;
        if (root) block->gameObject()->SetParent(root, true);
        const int h = buildingHeight - i;
        // A stale height could make the base negative, and a fractional power of it is not a number.
        const float base = std::max(0.0f, settings->delayStep * static_cast<float>(h - FloorBase));
        const float delay = settings->initialDelay + std::pow(base, settings->delayExponent);
        block->StartSmartFlyAnim(delay, settings->acceleration);
    }
}

std::string BracketLogic::ToString() const {
    std::string text;
    for (const Ref<BlockLogic>& block : _blocks)
        if (block) text += hr::ToString(Color);
    return text;
}

}  // namespace hr
