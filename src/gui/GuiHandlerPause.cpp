// Pause screen buttons.
#include "gui/GuiHandlerPause.h"

#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "gui/GuiHandlerHUD.h"
#include "gui/GuiHandlerQuestion.h"
#include "platform/GameObject.h"
#include "production/BuildingGenerator.h"
#include "records/ReplayPlayer.h"

namespace hr {

GuiHandlerPause* GuiHandlerPause::Instance = nullptr;

void GuiHandlerPause::Awake() {
    Instance = this;
    gameObject()->SetActive(false);
}

void GuiHandlerPause::OnEnable() {
    if (_shifted) return;
    _shifted = true;
    ApplyHudDownShift(*this);
}

void GuiHandlerPause::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GuiHandlerPause::OnResume() {
    GUIBackbone::Instance->ShowHud();
    BuildingGenerator::Instance->Show(false);
    GameState::Instance->Pause = false;
}

void GuiHandlerPause::OnReplay() {
    GameState::Instance->CloseGameSession();
    GameState::Instance->StartNewGame();
}

namespace {

// Both pause buttons that end the running game ask before they do it.
void AskThenDo(const char* name, const char* text, void (GuiHandlerPause::*then)()) {
    GuiHandlerQuestion::Instance->Ask(name, text, "YOUR CITY WILL BE LOST.",
                                      [then] { (GuiHandlerPause::Instance->*then)(); });
}

}  // namespace

void GuiHandlerPause::OnAskReplay() {
    AskThenDo(GuiHandlerQuestion::ReplayGameQuestion, "START A NEW GAME?", &GuiHandlerPause::OnReplay);
}

void GuiHandlerPause::OnAskQuit() {
    // A game watched again is on file: leaving it loses nothing.
    if (ReplayPlayer::Instance->IsActive()) return OnQuit();
    AskThenDo(GuiHandlerQuestion::QuitGameQuestion, "QUIT THIS GAME?", &GuiHandlerPause::OnQuit);
}

void GuiHandlerPause::OnQuit() {
    GameState::Instance->CloseGameSession();
    GameState::Instance->ResetBoardForTitle();
    GUIBackbone::Instance->ShowStart();
}

}  // namespace hr
