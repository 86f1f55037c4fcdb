// Marks a screen rectangle that takes the pointer (panels, backgrounds): presses on it never reach
// what lies behind it, the board included.
#pragma once
#include "platform/Component.h"

namespace hr {

class UiBlocker : public Component {};

}  // namespace hr
