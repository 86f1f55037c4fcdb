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

private:
    bool _shifted = false;
};

}  // namespace hr
