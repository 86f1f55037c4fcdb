// The controls card: F1 or ? shows and hides a card listing the mouse, touch, keyboard and gamepad
// controls over whatever screen is up; Esc, back or the pad's B close it first.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiPanel;

class ControlsCard : public Component {
public:
    Ref<UiPanel> card;

    void Update(float dt) override;
    bool IsShown() const;
    void Toggle();
};

}  // namespace hr
