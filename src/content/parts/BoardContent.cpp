// Scene data of the board: the grow handler with its two clips, the grid manager with the board and
// ground templates, the fly-up settings, and the board's script hooks.
#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/animation/BlockAnimManager.h"
#include "buildings/animation/SmartFlySettings.h"
#include "content/BuildingTemplates.h"
#include "content/SceneParts.h"
#include "content/Tuning.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"

namespace hr {

namespace {
bool Playing(const Component* owner) {
    auto* player = owner ? owner->GetComponent<AnimationPlayer>() : nullptr;
    return player && player->IsActiveAndEnabled() && player->IsPlaying();
}

// No bracket, block or building clip is running. Roof idle loops never end and do not count.
bool BuildingsAtRest() {
    Scene* scene = Scene::Current();
    if (!scene) return true;
    for (BracketLogic* bracket : scene->FindComponents<BracketLogic>())
        if (Playing(bracket)) return false;
    for (BlockAnimManager* block : scene->FindComponents<BlockAnimManager>()) {
        if (Playing(block)) return false;
        AnimationPlayer* morph = block->MorphAnimation.Get();
        if (morph && morph->IsActiveAndEnabled() && morph->IsPlaying()) return false;
    }
    for (BaseLogic* building : scene->FindComponents<BaseLogic>()) {
        AnimationPlayer* rocket = building->SmartRocketAnim.Get();
        if (rocket && rocket->IsActiveAndEnabled() && rocket->IsPlaying()) return false;
    }
    return true;
}

}  // namespace

void AddBoardObjects(Scene& scene) {
    scene.BeginBuild();
    GameObject* board = scene.CreateObject("Board");
    auto* player = board->AddComponent<AnimationPlayer>();
    player->clips = {BoardGrowClip(), BoardShrinkClip()};
    auto* grow = board->AddComponent<BoardGrowHandler>();
    grow->boardAnimation.Reset(player);

    // Below the grow handler, so the board and its fields grow and shrink with it.
    GameObject* gridObject = scene.CreateObject("Grid", board);
    auto* grid = gridObject->AddComponent<GridManager>();
    grid->BoardTemplate = BoardTemplate();
    grid->GroundTemplate = GroundTemplate();

    GameObject* flyObject = scene.CreateObject("SmartFlySettings");
    auto* fly = flyObject->AddComponent<SmartFlySettings>();
    fly->initialDelay = tuning::SmartFlyInitialDelay;
    fly->delayStep = tuning::SmartFlyDelayStep;
    fly->delayExponent = tuning::SmartFlyDelayExponent;
    fly->acceleration = tuning::SmartFlyAcceleration;
    scene.EndBuild();

    ScriptHooks::AddSettledCheck("board grown", [] {
        BoardGrowHandler* handler = BoardGrowHandler::Instance;
        return !handler || handler->IsAtRest();
    });
    ScriptHooks::AddSettledCheck("building clips", [] { return BuildingsAtRest(); });
}

}  // namespace hr
