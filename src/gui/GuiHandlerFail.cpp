// Game-over screen buttons.
#include "gui/GuiHandlerFail.h"

#include "gui/GUIBackbone.h"
#include "gui/GameFlowLinks.h"
#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ui.h"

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
    std::string note = GameFlowLinks::WasUndoUsed() ? UndoNote : "";
    if (UiText* text = shareStatusText.Get()) text->text = note;
    if (!note.empty()) Debug::Log("Game over: " + note);
}

void GuiHandlerFail::OnShare() {
    Debug::Log("Handle_Share");
    std::string where = GameFlowLinks::ShareScoreCard();
    if (UiText* text = shareStatusText.Get()) text->text = where;
}

void GuiHandlerFail::OnWatch() {
    if (UiText* text = shareStatusText.Get()) text->text.clear();
    GameFlowLinks::WatchLastGame();
}

void GuiHandlerFail::OnReplay() {
    if (UiText* text = shareStatusText.Get()) text->text.clear();
    if (GameState::Instance) GameState::Instance->StartNewGame();
}

void GuiHandlerFail::OnQuit() {
    if (GameState::Instance) GameState::Instance->ResetBoardForTitle();
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowStart();
}

}  // namespace hr
