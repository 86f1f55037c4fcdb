// A yes-or-no question over every screen, asked before something that cannot be undone (leaving a
// running game, closing the app). It names itself while it shows, so scripts can tell it is up.
#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiPanel;
class UiText;

class GuiHandlerQuestion : public Component {
public:
    static GuiHandlerQuestion* Instance;
    // The questions the game asks; the name is what the script's `screen` line shows.
    static constexpr const char* QuitGameQuestion = "QuitGameQuestion";
    static constexpr const char* QuitAppQuestion = "QuitAppQuestion";
    static constexpr const char* ReplayGameQuestion = "ReplayGameQuestion";

    Ref<UiPanel> panel;
    Ref<UiText> questionText;
    Ref<UiText> detailText;

    void Awake() override;
    void OnDestroy() override;

    // Shows the question; `onYes` runs when it is answered yes. A question already up is replaced.
    void Ask(const std::string& name, const std::string& question, const std::string& detail,
             std::function<void()> onYes);
    void OnYes();
    void OnNo();
    // QUIT and Esc on the title ask the same before the app closes (at once without a question screen).
    static void AskToQuitApp();

    bool IsAsking() const { return !_name.empty(); }
    const std::string& QuestionName() const { return _name; }

private:
    std::string _name;
    std::function<void()> _onYes;
};

}  // namespace hr
