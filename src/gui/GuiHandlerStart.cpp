// Title screen buttons; they wait for the board's first growth.
#include "gui/GuiHandlerStart.h"

#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "tutorial/TutorialManager.h"

namespace hr {

GuiHandlerStart* GuiHandlerStart::Instance = nullptr;

namespace {
// The title stands for a frame before the "Game" scene (and its game state) has loaded.
bool SetupFinished() {
    return GameState::Instance && GameState::Instance->hasFinishedInitialSetup;
}
}  // namespace

void GuiHandlerStart::Awake() {
    Instance = this;
    if (GameObject* pane = optionsPane.Get()) pane->SetActive(false);
    _optionsShown = false;
}

void GuiHandlerStart::Update(float /*dt*/) {
    UiText* label = startLabel.Get();
    if (!label) return;
    bool carryOn = GameState::Instance && GameState::Instance->HasGameToContinue();
    if (_startFontSize <= 0.0f) _startFontSize = label->fontSize;
    label->text = carryOn ? ContinueText : StartText;
    // The longer word keeps a margin inside the button instead of filling it edge to edge.
    label->fontSize = carryOn ? _startFontSize * 0.78f : _startFontSize;
}

void GuiHandlerStart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GuiHandlerStart::ClosePane() {
    if (_creditsShown) {
        OnCreditsBack();
        return true;
    }
    if (_optionsShown) {
        OnOptions();
        return true;
    }
    return false;
}

void GuiHandlerStart::OnStart() {
    if (!SetupFinished() || ClosePane()) return;
    if (TutorialManager::Instance->TutorialsOff())
        GameState::Instance->StartNewGame();
    else
        TutorialManager::Instance->StartTutorial();
}

void GuiHandlerStart::OnOptions() {
    if (!SetupFinished()) return;
    bool wasShown = _optionsShown;
    _optionsShown = !_optionsShown;
    // The options replace the credits (the screens show one pane at a time), so the flags stay true
    // to what is shown even when both buttons are pressed before either pane has appeared.
    if (_optionsShown) _creditsShown = false;
    if (wasShown)
        GUIBackbone::Instance->CloseOptionsMenu();
    else
        GUIBackbone::Instance->ShowOptionsMenu();
}

void GuiHandlerStart::OnCredits() {
    _optionsShown = false;  // the credits replace the options pane
    _creditsShown = true;
    GUIBackbone::Instance->ShowCredits();
}

void GuiHandlerStart::OnCreditsBack() {
    _creditsShown = false;
    GUIBackbone::Instance->CloseCredits();
}

void GuiHandlerStart::OnDaily() {
    if (!SetupFinished() || ClosePane()) return;
    GameState::Instance->StartDailyGame();
}

void GuiHandlerStart::OnTutorial() {
    if (SetupFinished()) TutorialManager::Instance->StartTutorial();
}

}  // namespace hr
