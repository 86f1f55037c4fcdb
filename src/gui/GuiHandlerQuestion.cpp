// The yes-or-no question.
#include "gui/GuiHandlerQuestion.h"

#include "gui/GUIBackbone.h"
#include "platform/Ui.h"
#include "platform/gui/UiPanel.h"

namespace hr {

GuiHandlerQuestion* GuiHandlerQuestion::Instance = nullptr;

void GuiHandlerQuestion::Awake() {
    Instance = this;
}

void GuiHandlerQuestion::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GuiHandlerQuestion::Ask(const std::string& name, const std::string& question, const std::string& detail,
                             std::function<void()> onYes) {
    _name = name;
    _onYes = std::move(onYes);
    if (UiText* t = questionText.Get()) t->text = question;
    if (UiText* t = detailText.Get()) t->text = detail;
    if (UiPanel* p = panel.Get()) p->Show();
}

void GuiHandlerQuestion::AskToQuitApp() {
    Instance->Ask(QuitAppQuestion, "QUIT HIGHRISE?", "SEE YOU SOON!", [] { GUIBackbone::Instance->Quit(); });
}

void GuiHandlerQuestion::OnYes() {
    if (!IsAsking()) return;
    // Cleared first: the answer may ask again or tear down the screen this handler lives on.
    auto onYes = std::move(_onYes);
    _onYes = nullptr;
    _name.clear();
    if (UiPanel* p = panel.Get()) p->Hide();
    if (onYes) onYes();
}

void GuiHandlerQuestion::OnNo() {
    if (!IsAsking()) return;
    _onYes = nullptr;
    _name.clear();
    if (UiPanel* p = panel.Get()) p->Hide();
}

}  // namespace hr
