// The desktop Esc key, Android's back button and a pad's B: pause and resume a game, leave the game-over
// screen, close the options, credits, leaderboard or statistics on the title, and on the bare title
// ask whether to quit the game (not with B); on a question it answers no. A pad's Start and a focus
// loss pause a game in play the same way. Each step presses the screen's own button, so a key does
// nothing a player could not do with the pointer.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

#include <vector>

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
    // BACK of the panels built later over the title (leaderboard, statistics): Esc closes them first.
    std::vector<Ref<UiButton>> panelBackButtons;

    void Update(float dt) override;
    // One press of Esc or back (or the pad's B, which never quits); true when it did something.
    bool OnBack(bool mayQuit);
    // The window lost the focus: a game in play pauses when the option is on. True when it paused.
    bool OnFocusLost();
};

}  // namespace hr
