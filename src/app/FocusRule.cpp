// Focus gains and losses.
#include "app/FocusRule.h"

namespace hr {

bool FocusRule::PausesOn(AppEvent event) {
    if (event == AppEvent::FocusGained) _hadFocus = true;
    if (event != AppEvent::FocusLost) return false;
    bool pauses = _hadFocus && !_scripted;
    _hadFocus = false;
    return pauses;
}

}  // namespace hr
