// Scene data of the board: the grow handler with its two clips, the grid manager with the board and
// ground templates, the fly-up settings, and the board's script hooks.
#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/RoofLogic.h"
#include "buildings/animation/BlockAnimManager.h"
#include "buildings/animation/BracketAnimManager.h"
#include "buildings/animation/SmartFlyAnimator.h"
#include "buildings/animation/SmartFlySettings.h"
#include "content/BuildingTemplates.h"
#include "content/SceneParts.h"
#include "content/Tuning.h"
#include "gui/GameState.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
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

// World point for a `place`: the field's surface, or the top block of the building standing on it.
bool PlacePoint(int row, int column, glm::vec3& point) {
    GridManager* grid = GridManager::Instance;
    if (!grid || !GridManager::IsOnBoard(row, column)) return false;
    GroundField* field = grid->GetGroundField(row, column);
    if (!field) return false;
    point = field->gameObject()->GetPosition() + glm::vec3(0.0f, 0.4f, 0.0f);
    BaseLogic* building = field->GetBase();
    BracketLogic* top = building ? building->GetTopBracket() : nullptr;
    if (!top || top->GetBlocks().empty()) return true;
    BlockLogic* block = top->GetBlocks().back().Get();
    BoxCollider* collider = block ? block->gameObject()->GetComponentInChildren<BoxCollider>() : nullptr;
    if (collider)
        point = glm::vec3(collider->gameObject()->WorldMatrix() * glm::vec4(collider->center, 1.0f));
    return true;
}
// The board's and buildings' calls into the game flow and the audio, each skipped while its
// manager is not in the scene.
void InstallLinks() {
    GroundField::IsDoubleTapInputOn = [] {
        return GameState::Instance && GameState::Instance->IsDoubleTapInputOn();
    };
    // calls TutorialManager::Instance->CheckTutorialCondition() in Tutorial mode (bombed building gone)
    // and hands GridManager the tutorial level's active fields once the tutorial exists
    BaseLogic::PlaySoundSmartBombPlace = [] {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundSmartBombPlace();
    };
    SmartFlyAnimator::PlaySoundSmartBombLaunch = [] {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundSmartBombLaunch();
    };
    BracketAnimManager::PlaySoundDrop = [] {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundDrop();
    };
    RoofLogic::PlaySoundRoofGrow = [](int stage) {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundRoofGrow(stage);
    };
    BracketLogic::Fx.playSoundPlace = [] {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundPlace();
    };
    BracketLogic::Fx.playSoundGrow = [](int blocks) {
        if (AudioSelector::Instance) AudioSelector::Instance->PlaySoundGrow(blocks);
    };
    BracketLogic::Fx.setBlockLevelMusic = [](int blockCount) {
        if (AudioSelector::Instance) AudioSelector::Instance->SetBlockLevelMusic(blockCount);
    };
    // calls JuiceManager::Instance->OnHeightGain(blockCount) through BracketLogic::Fx.onHeightGain once
    // the feedback effects exist
}
}  // namespace

void AddBoardObjects(Scene& scene) {
    InstallLinks();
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
        return !handler ||
               (handler->IsBoardGrown() && !handler->IsBoardInTransition() && !handler->IsAnimating());
    });
    ScriptHooks::AddSettledCheck("building clips", [] { return BuildingsAtRest(); });
    ScriptHooks::SetPlaceTarget([](int row, int column, glm::vec2& screen) {
        glm::vec3 point;
        Camera* camera = Camera::Main();
        if (!camera || !PlacePoint(row - 1, column - 1, point)) return false;
        const glm::vec3 projected = camera->WorldToScreenPoint(point);
        if (projected.z <= 0.0f) return false;
        screen = glm::vec2(projected.x, projected.y);
        return true;
    });
}

}  // namespace hr
