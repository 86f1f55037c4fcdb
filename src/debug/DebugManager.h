// Developers' switches and the on-screen debug text, shown after seven presses of the hidden button.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace hr {

class DebugManager : public Component {
public:
    static DebugManager* Instance;

    Ref<UiText> debugText;
    bool debugGhostBlock = false;
    bool debugSolver = false;
    bool debugOnDevice = false;

    void Awake() override;
    void OnDestroy() override;

    void Message(const std::string& message);
    void OnDebugButton();

    int ClickCount() const { return _debugClickCounter; }

    // Switches read by other subsystems; off while there is no debug manager.
    static bool SolverDebug() { return Instance && Instance->debugSolver; }
    static bool GhostBlockDebug() { return Instance && Instance->debugGhostBlock; }

private:
    int _debugClickCounter = 0;
};

}  // namespace hr
