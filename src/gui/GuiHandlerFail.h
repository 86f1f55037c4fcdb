// The game-over screen: share, replay and quit to the title. The session closed at game over.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace hr {

class GuiHandlerFail : public Component {
public:
    static GuiHandlerFail* Instance;

    void Awake() override;
    void OnDestroy() override;

    void OnShare();
    void OnReplay();
    void OnQuit();
    // Plays the game that just ended again, move by move.
    void OnWatch();

    // Where the score card went, shown under the buttons.
    Ref<UiText> shareStatusText;
};

}  // namespace hr
