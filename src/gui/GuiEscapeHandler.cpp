// Esc and back key, the pad's B and Start, and the focus loss.
#include "gui/GuiEscapeHandler.h"

#include "gui/GameState.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/GuiHandlerStart.h"
#include "platform/Input.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/gui/UiPanel.h"

namespace hr {

void GuiEscapeHandler::Update(float) {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) OnBack(true);
    // B goes back like Esc but never quits: a pad has no other way back to the game.
    if (Input::GetPadButtonDown(PadButton::B)) OnBack(false);
    // Start toggles the pause as the HUD's button does.
    if (Input::GetPadButtonDown(PadButton::Start)) UiEventSystem::PressFromScript(pauseButton.Get());
    if (Input::FocusLost()) OnFocusLost();
}

bool GuiEscapeHandler::OnFocusLost() {
    GameState* state = GameState::Instance;
    // Focus may go before the "Game" scene has loaded. Only a game in play pauses: the HUD's button would
    // resume a paused one.
    if (!state || state->Pause || !state->IsFocusPauseOn()) return false;
    return UiEventSystem::PressFromScript(pauseButton.Get());
}

bool GuiEscapeHandler::OnBack(bool mayQuit) {
    // Back on a question answers it no.
    if (GuiHandlerQuestion::Instance->IsAsking()) {
        GuiHandlerQuestion::Instance->OnNo();
        return true;
    }
    GuiHandlerStart* start = GuiHandlerStart::Instance;
    if (start->CreditsShown() && UiEventSystem::PressFromScript(creditsBackButton.Get())) return true;
    for (const Ref<UiButton>& back : panelBackButtons)
        if (UiEventSystem::PressFromScript(back.Get())) return true;
    if (start->OptionsShown() && UiEventSystem::PressFromScript(optionsButton.Get())) return true;
    if (UiEventSystem::PressFromScript(pauseButton.Get())) return true;
    if (UiEventSystem::PressFromScript(failQuitButton.Get())) return true;
    UiPanel* title = titleScreen.Get();
    if (mayQuit && title && title->IsShown() && !title->IsTransitioning()) {
        GuiHandlerQuestion::AskToQuitApp();
        return true;
    }
    return false;
}

}  // namespace hr
