// Esc and back key.
#include "gui/GuiEscapeHandler.h"

#include "gui/GUIBackbone.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/GuiHandlerStart.h"
#include "platform/Input.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/gui/UiPanel.h"

namespace hr {

void GuiEscapeHandler::Update(float) {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) OnBack();
}

bool GuiEscapeHandler::OnBack() {
    // Back on a question answers it no.
    if (GuiHandlerQuestion* question = GuiHandlerQuestion::Instance; question && question->IsAsking()) {
        question->OnNo();
        return true;
    }
    GuiHandlerStart* start = GuiHandlerStart::Instance;
    if (start && start->CreditsShown() && UiEventSystem::PressFromScript(creditsBackButton.Get()))
        return true;
    if (start && start->OptionsShown() && UiEventSystem::PressFromScript(optionsButton.Get())) return true;
    if (UiEventSystem::PressFromScript(pauseButton.Get())) return true;
    if (UiEventSystem::PressFromScript(failQuitButton.Get())) return true;
    UiPanel* title = titleScreen.Get();
    if (title && title->IsShown() && !title->IsTransitioning() && GUIBackbone::Instance) {
        if (GuiHandlerQuestion* question = GuiHandlerQuestion::Instance)
            question->Ask(GuiHandlerQuestion::QuitAppQuestion, "QUIT HIGHRISE?", "SEE YOU SOON!", [] {
                if (GUIBackbone::Instance) GUIBackbone::Instance->Quit();
            });
        else
            GUIBackbone::Instance->Quit();
        return true;
    }
    return false;
}

}  // namespace hr
