// The title screen's buttons: start, options, credits and the tutorial.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class GameObject;
class UiText;

class GuiHandlerStart : public Component {
public:
    static GuiHandlerStart* Instance;

    Ref<GameObject> optionsPane;
    // START's label: it reads CONTINUE while a saved game waits on the board.
    Ref<UiText> startLabel;
    static constexpr const char* StartText = "START";
    static constexpr const char* ContinueText = "CONTINUE";

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void OnStart();
    void OnOptions();
    void OnCredits();
    void OnCreditsBack();
    void OnTutorial();
    // Today's daily city; like start, a press first closes an open pane.
    void OnDaily();

    bool OptionsShown() const { return _optionsShown; }
    bool CreditsShown() const { return _creditsShown; }

private:
    // A press of start or daily first closes the credits or the options; true when it did.
    bool ClosePane();
    bool _optionsShown = false;
    bool _creditsShown = false;
    float _startFontSize = 0.0f;
};

}  // namespace hr
