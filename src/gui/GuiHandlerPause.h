// The pause screen: resume, replay and quit to the title.
#pragma once
#include "platform/Component.h"

namespace hr {

class GuiHandlerPause : public Component {
public:
    static GuiHandlerPause* Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnResume();
    void OnReplay();
    void OnQuit();
    // The QUIT button: asks whether to throw the running game away, and quits on yes.
    void OnAskQuit();
    // The REPLAY button: asks the same, and starts a new game on yes.
    void OnAskReplay();

private:
    bool _shifted = false;
};

}  // namespace hr
