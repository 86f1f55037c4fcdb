// When losing the window's focus pauses a game: only a loss that follows a gain (some window managers
// report a loss before the window was ever focused), and never in scripted runs, which must play the
// same whatever the desktop does.
#pragma once
#include "app/AppWindow.h"

namespace hr {

class FocusRule {
public:
    explicit FocusRule(bool scripted) : _scripted(scripted) {}
    // Takes one app event; true when it is a focus loss that should pause the game.
    bool PausesOn(AppEvent event);

private:
    bool _scripted;
    bool _hadFocus = false;
};

}  // namespace hr
