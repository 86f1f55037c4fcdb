// HUD buttons and the game-over sequence.
#include "gui/GuiHandlerHUD.h"

#include "audio/AudioSelector.h"
#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "gui/GuiHandlerFail.h"
#include "gui/GuiHandlerPause.h"
#include "input/ScreenResolution.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"

namespace hr {

GuiHandlerHUD* GuiHandlerHUD::Instance = nullptr;

namespace {
// The replay file, the day's best and the statistics of the game that just ended; a game played back
// is on file already and sets nothing.
void RecordFinishedGame() {
    if (ReplayPlayer::Instance->IsActive()) {
        ReplayRecorder::Instance->OnGameOver();
        return;
    }
    int points = HighScoreManager::Instance->GetCurrentPoints();
    ReplayRecorder::Instance->OnGameOver();
    if (GameState::Instance->Daily) DailyCity::Instance->OnFinished(points);
    PlayStatistics::Instance->OnGameFinished(points);
}
}  // namespace

void ApplyHudDownShift(Component& screen) {
    float shift = ScreenResolution::instance->GetHudDownShift();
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
    if (UiText* caption = captionText.Get()) caption->text = GameState::Instance->Caption();
}

void GuiHandlerHUD::OnPause() {
    GameState* state = GameState::Instance;
    if (state->Pause) {
        GuiHandlerPause::Instance->OnResume();
        return;
    }
    BuildingGenerator::Instance->Hide();
    state->Pause = true;
    GUIBackbone::Instance->ShowPause();
}

void GuiHandlerHUD::OnGameOver() {
    BuildingGenerator::Instance->Hide();
    GameState::Instance->Pause = true;
    GameState::Instance->CloseGameSession();
    AudioSelector::Instance->PlaySoundGameFail();
    HighScoreManager* score = HighScoreManager::Instance;
    bool newBest = score->IsNewBest();
    if (score->CountsForHighScore()) score->UpdateHighScoreData();
    RecordFinishedGame();
    GuiHandlerFail::Instance->ShowResult(newBest);
    GUIBackbone::Instance->ShowFail();
}

}  // namespace hr
