// The board's grow / shrink / reset cycle, driven by calls and by the events of its two clips.
#include "board/BoardGrowHandler.h"

#include "board/GridManager.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "platform/Log.h"
#include "production/BuildingGenerator.h"
#include "solver/SolverServer.h"

namespace hr {

BoardGrowHandler* BoardGrowHandler::Instance = nullptr;

namespace {
const char* const GrowClip = "BoardGrowAnim";
const char* const ShrinkClip = "BoardShrinkAnim";
}  // namespace

void BoardGrowHandler::Awake() {
    Instance = this;
    if (!boardAnimation) boardAnimation.Reset(GetComponent<AnimationPlayer>());
}

void BoardGrowHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BoardGrowHandler::OnAnimationEvent(const std::string& name) {
    if (name == "OnClearBoard") {
        OnClearBoard();
    } else if (name == "OnShrinkDone") {
        OnShrinkDone();
    } else if (name == "OnGrowDone") {
        OnGrowDone();
    }
}

bool BoardGrowHandler::IsAnimating() const {
    AnimationPlayer* player = boardAnimation.Get();
    return player && (player->IsPlaying(GrowClip) || player->IsPlaying(ShrinkClip));
}

void BoardGrowHandler::ResetBoard(OnClearBoardCallback onClearBoardCallback,
                                  OnGrowDoneCallback onGrowDoneCallback, bool samePieces) {
    _samePieces = samePieces;
    _onClearBoardCallback = std::move(onClearBoardCallback);
    _onGrowDoneCallback = std::move(onGrowDoneCallback);
    ShrinkBoard();
}

void BoardGrowHandler::CollapseBoard() {
    _boardIsGrown = false;
    _boardIsInTransition = false;
    gameObject()->localScale = glm::vec3(1.0f, 0.0f, 1.0f);
    gameObject()->SetActive(false);
}

void BoardGrowHandler::ShrinkBoard() {
    if (!_boardIsGrown || _boardIsInTransition) return;
    if (!boardAnimation || !boardAnimation->Play(ShrinkClip)) {
        // Without the clip its events never come; run the cycle at once so a reset still completes.
        Debug::LogWarning("BoardGrowHandler: no \"BoardShrinkAnim\" clip, resetting without animation");
        OnClearBoard();
        OnShrinkDone();
    }
}

void BoardGrowHandler::OnClearBoard() {
    SolverServer::Instance->Reset();
    GridManager::Instance->Reset();
    // Copied: the callback stays stored, and it may start a new reset that replaces it.
    if (OnClearBoardCallback callback = _onClearBoardCallback) callback();
}

void BoardGrowHandler::OnShrinkDone() {
    gameObject()->SetActive(false);
    _boardIsGrown = false;
    _boardIsInTransition = false;
    // A theme chosen since the last reset applies before the production line builds on it.
    ThemeSwapper::Instance->Reset();
    BuildingGenerator::Instance->Reset(_samePieces);
    JuiceManager::Instance->Reset();
    GrowBoard();
}

void BoardGrowHandler::GrowBoard() {
    if (_boardIsInTransition) return;
    if (_boardIsGrown) {
        ShrinkBoard();
        return;
    }
    _boardIsInTransition = true;
    gameObject()->SetActive(true);
    if (!boardAnimation || !boardAnimation->Play(GrowClip)) {
        Debug::LogWarning("BoardGrowHandler: no \"BoardGrowAnim\" clip, growing without animation");
        gameObject()->localScale = glm::vec3(1.0f);
        OnGrowDone();
    }
}

void BoardGrowHandler::OnGrowDone() {
    _boardIsGrown = true;
    _boardIsInTransition = false;
    SolverServer::Instance->AdjustBlockVisuals();
    GameState::Instance->hasFinishedInitialSetup = true;
    if (OnGrowDoneCallback callback = _onGrowDoneCallback) callback(false);
}

}  // namespace hr
