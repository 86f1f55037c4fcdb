// A block: stacking, showing and growing, window morph, selection material and fly-up.
#include "buildings/BlockLogic.h"

#include "buildings/BracketLogic.h"
#include "buildings/RoofLogic.h"
#include "buildings/animation/BlockAnimManager.h"
#include "buildings/animation/SmartFlyAnimator.h"
#include "platform/GameObject.h"
#include "production/BlockGenerator.h"

namespace hr {

void BlockLogic::Awake() {
    _animManager.Reset(GetComponent<BlockAnimManager>());
    SmartFlyAnimator* flyer = GetComponent<SmartFlyAnimator>();
    if (!flyer) flyer = gameObject()->AddComponent<SmartFlyAnimator>();
    _smartFlyAnimator.Reset(flyer);
}

void BlockLogic::OnPlacementSetup(int row, int column, BracketLogic* bracket) {
    Row = row;
    Column = column;
    _bracket.Reset(bracket);
}

bool BlockLogic::Select() {
    BracketLogic* bracket = _bracket.Get();
    return bracket && bracket->Select();
}

void BlockLogic::Deselect() {
    if (BracketLogic* bracket = _bracket.Get()) bracket->Deselect();
}

void BlockLogic::Bomb() {
    if (BracketLogic* bracket = _bracket.Get()) bracket->Bomb();
}

void BlockLogic::SwapSelectionMaterial(bool isSelected) {
    if (!isSelected) {
        // Every block has its family's own plain or windowed look; it gets exactly that back.
        for (auto& [renderer, material] : _ownMaterials)
            if (MeshRenderer* r = renderer.Get()) r->material = material;
        _ownMaterials.clear();
        return;
    }
    const MaterialPtr selected = BlockGenerator::Instance->blockSelectedMaterial;
    if (!selected || !_ownMaterials.empty()) return;
    SelectBelow(gameObject(), selected);
}

void BlockLogic::SelectBelow(GameObject* node, const MaterialPtr& selected) {
    // Skinned renderers are mesh renderers too, so one walk covers both kinds.
    for (MeshRenderer* renderer : node->GetComponents<MeshRenderer>()) {
        _ownMaterials.emplace_back(Ref<MeshRenderer>(renderer), renderer->material);
        renderer->material = selected;
    }
    for (GameObject* child : node->GetChildren()) {
        // The blocks and the roof stacked on this block's socket keep their own materials.
        if (child->GetComponent<BlockLogic>() || child->GetComponent<RoofLogic>()) continue;
        SelectBelow(child, selected);
    }
}

void BlockLogic::StackOnTop(GameObject* topTransform) {
    if (!topTransform) return;
    topTransform->SetParent(Socket ? Socket.Get() : gameObject(), false);
    topTransform->localPosition = glm::vec3(0.0f);
    topTransform->localScale = glm::vec3(1.0f);
}

void BlockLogic::Hide() {
    if (Visuals) Visuals->SetActive(false);
}

void BlockLogic::HideFlat() {
    Hide();
    if (Visuals) Visuals->localScale = glm::vec3(1.0f, 0.0f, 1.0f);
    if (BlockAnimManager* anim = _animManager.Get()) anim->SetMorph(false);
}

void BlockLogic::GrowAnimated(bool doMorphIn, GrowDoneCallback growDoneCallback) {
    _growDoneCallback = std::move(growDoneCallback);
    BlockAnimManager* anim = _animManager.Get();
    if (!anim) {
        GrowInstantly(doMorphIn);
        return;
    }
    Ref<BlockLogic> self(this);
    anim->StartGrowAnim(doMorphIn, [self] {
        if (self) self->OnGrowDone();
    });
}

bool BlockLogic::GrowAtOnce(bool doMorphIn) {
    if (_animManager.Get()) return false;
    _growDoneCallback = nullptr;  // as a new growth replaces an unfinished one's callback
    GrowInstantly(doMorphIn);
    return true;
}

void BlockLogic::GrowInstantly(bool doMorphIn) {
    if (Visuals) {
        Visuals->localScale = glm::vec3(1.0f);
        Visuals->SetActive(true);
    }
    if (BlockAnimManager* anim = _animManager.Get()) anim->SetMorph(doMorphIn);
    CallAndDrop(_growDoneCallback);
}

void BlockLogic::OnGrowDone() {
    CallAndDrop(_growDoneCallback);
}

void BlockLogic::Morph(BlockAnimDoneCallback morphDoneCallback) {
    if (BlockAnimManager* anim = _animManager.Get()) {
        anim->StartMorphAnim(std::move(morphDoneCallback));
    } else if (morphDoneCallback) {
        morphDoneCallback();  // nothing to morph; report at once rather than never
    }
}

void BlockLogic::StartSmartFlyAnim(float delay, float acceleration) {
    if (SmartFlyAnimator* flyer = _smartFlyAnimator.Get()) flyer->StartFlyUp(delay, acceleration);
}

}  // namespace hr
