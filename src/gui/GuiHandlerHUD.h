// The in-game HUD: its pause button, and game over when the board is full.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace hr {

class GuiHandlerHUD : public Component {
public:
    static GuiHandlerHUD* Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // Says what kind of game this is when it is not a standard one (a daily city, a replay).
    Ref<UiText> captionText;

    void OnPause();
    void OnGameOver();

private:
    bool _shifted = false;
};

// Moves a screen down below a cut-out the first time it shows (the HUD and the pause screen).
void ApplyHudDownShift(Component& screen);

}  // namespace hr
