// The desktop Esc key and Android's back button: pause and resume a game, leave the game-over screen,
// close the options or credits on the title, and on the bare title ask whether to quit the game; on
// a question it answers no. Each step presses
// the screen's own button, so a key does nothing a player could not do with the pointer.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiButton;
class UiPanel;

class GuiEscapeHandler : public Component {
public:
    Ref<UiButton> creditsBackButton;
    Ref<UiButton> optionsButton;
    Ref<UiButton> pauseButton;  // the HUD's: it pauses, and resumes while paused
    Ref<UiButton> failQuitButton;
    Ref<UiPanel> titleScreen;

    void Update(float dt) override;
    // One press of Esc or back; true when it did something.
    bool OnBack();
};

}  // namespace hr
