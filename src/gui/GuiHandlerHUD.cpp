// HUD buttons and the game-over sequence.
#include "gui/GuiHandlerHUD.h"

#include "gui/GUIBackbone.h"
#include "gui/GameFlowLinks.h"
#include "gui/GameState.h"
#include "gui/GuiHandlerFail.h"
#include "gui/GuiHandlerPause.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace hr {

GuiHandlerHUD* GuiHandlerHUD::Instance = nullptr;

void ApplyHudDownShift(Component& screen) {
    float shift = GameFlowLinks::HudDownShift();
    // Only the vertical edges move; screen y grows downwards.
    if (auto* rect = screen.GetComponent<UiRect>()) {
        rect->offsetMin.y += shift;
        rect->offsetMax.y += shift;
    }
}

void GuiHandlerHUD::Awake() {
    Instance = this;
    gameObject()->SetActive(false);
}

void GuiHandlerHUD::OnEnable() {
    if (_shifted) return;
    _shifted = true;
    ApplyHudDownShift(*this);
}

void GuiHandlerHUD::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GuiHandlerHUD::Update(float /*dt*/) {
    if (UiText* caption = captionText.Get()) caption->text = GameFlowLinks::GameCaption();
}

void GuiHandlerHUD::OnPause() {
    GameState* state = GameState::Instance;
    if (!state) return;
    if (state->Pause) {
        if (GuiHandlerPause::Instance) GuiHandlerPause::Instance->OnResume();
        return;
    }
    GameFlowLinks::HideProduction();
    state->Pause = true;
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowPause();
}

void GuiHandlerHUD::OnGameOver() {
    GameFlowLinks::HideProduction();
    if (GameState* state = GameState::Instance) {
        state->Pause = true;
        state->CloseGameSession();
    }
    GameFlowLinks::PlaySoundGameFail();
    bool newBest = GameFlowLinks::IsNewHighScore();
    // Daily cities keep their own best per day; a game played back or undone counts for nothing.
    bool counts = GameFlowLinks::CountsForHighScore();
    if (counts) GameFlowLinks::UpdateHighScoreData();
    GameFlowLinks::RecordFinishedGame();
    if (GuiHandlerFail::Instance) GuiHandlerFail::Instance->ShowResult(newBest);
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowFail();
}

}  // namespace hr
