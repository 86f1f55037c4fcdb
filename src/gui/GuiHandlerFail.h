// The game-over screen: share, replay and quit to the title. The session closed at game over.
#pragma once
#include "platform/Component.h"

namespace hr {

class GuiHandlerFail : public Component {
public:
    static GuiHandlerFail* Instance;

    void Awake() override;
    void OnDestroy() override;

    void OnShare();
    void OnReplay();
    void OnQuit();
};

}  // namespace hr
