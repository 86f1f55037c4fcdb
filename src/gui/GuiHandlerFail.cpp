// Game-over screen buttons.
#include "gui/GuiHandlerFail.h"

#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "gui/ScoreCard.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"

namespace hr {

GuiHandlerFail* GuiHandlerFail::Instance = nullptr;

void GuiHandlerFail::Awake() {
    Instance = this;
    gameObject()->SetActive(false);
}

void GuiHandlerFail::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GuiHandlerFail::ShowResult(bool newBest) {
    if (UiText* heading = headingText.Get()) heading->text = newBest ? "WHAT A CITY!" : "GAME OVER";
    if (GameObject* ribbon = newBestRibbon.Get()) ribbon->SetActive(newBest);
    // The line under the buttons says why an undone game's score went nowhere.
    std::string note = UndoManager::Instance->WasUsed() ? UndoNote : "";
    if (UiText* text = shareStatusText.Get()) text->text = note;
    if (!note.empty()) Debug::Log("Game over: " + note);
}

void GuiHandlerFail::OnShare() {
    Debug::Log("Handle_Share");
    std::string where = ScoreCard::Instance->Share();
    if (UiText* text = shareStatusText.Get()) text->text = where;
}

void GuiHandlerFail::OnWatch() {
    if (UiText* text = shareStatusText.Get()) text->text.clear();
    const std::optional<GameRecord>& last = ReplayRecorder::Instance->LastRecord();
    if (!last) {
        Debug::Log("Replay: no finished game to watch");
        return;
    }
    ReplayPlayer::Instance->Watch(*last);
}

void GuiHandlerFail::OnReplay() {
    if (UiText* text = shareStatusText.Get()) text->text.clear();
    GameState::Instance->StartNewGame();
}

void GuiHandlerFail::OnQuit() {
    GameState::Instance->ResetBoardForTitle();
    GUIBackbone::Instance->ShowStart();
}

}  // namespace hr
