// Showing and hiding the controls card.
#include "gui/ControlsCard.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/gui/UiPanel.h"

namespace hr {

bool ControlsCard::IsShown() const {
    UiPanel* panel = card.Get();
    return panel && panel->gameObject()->ActiveSelf() && panel->IsShown();
}

void ControlsCard::Toggle() {
    UiPanel* panel = card.Get();
    if (!panel) return;
    if (IsShown()) {
        panel->Hide();
    } else {
        panel->gameObject()->SetActive(true);
        panel->Show();
    }
}

void ControlsCard::Update(float) {
    if (Input::GetKeyDown(Key::Help)) Toggle();
    if (!IsShown()) return;
    bool back = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back) ||
                Input::GetPadButtonDown(PadButton::B);
    if (!back) return;
    // Back closes the card only; the screen behind must not also go back.
    Input::ConsumeKeyDown(Key::Escape);
    Input::ConsumeKeyDown(Key::Back);
    Input::ConsumePadButtonDown(PadButton::B);
    Toggle();
}

}  // namespace hr
