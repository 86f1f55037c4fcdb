// Debug switches and on-screen messages.
#include "debug/DebugManager.h"

#include "audio/AudioSelector.h"
#include "platform/EditorValues.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hr {

// Publishes the component through the static Instance from Awake until OnDestroy. Button presses
// accumulate in a counter, and the seventh sets debugOnDevice and reveals the text object that
// Awake hid. Message writes to that text only while the flag is set, and otherwise drops what it
// is given.
DebugManager* DebugManager::Instance = nullptr;

HR_EDITOR_VALUES(DebugManager) {
    v.Field("debugGhostBlock", &DebugManager::debugGhostBlock,
            "log and cross-check building placement records");
    v.Field("debugSolver", &DebugManager::debugSolver,
            "log the solver clients' matching and merge decisions");
    v.Field("debugOnDevice", &DebugManager::debugOnDevice, "show debug messages on screen from the start");
}

void DebugManager::Awake() {
    Instance = this;
    _debugClickCounter = 0;
    if (UiText* text = debugText.Get()) text->gameObject()->SetActive(false);
}

void DebugManager::OnDestroy() {
    // If another manager's Awake has since taken Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void DebugManager::Message(const std::string& message) {
    if (!debugOnDevice) return;
    if (UiText* text = debugText.Get()) text->text = message;
}

void DebugManager::OnDebugButton() {
    ++_debugClickCounter;
    Debug::Log("Debug Mode " + std::to_string(_debugClickCounter));
    // Presses 1 to 6 only log. The counter is not reset here, so an eighth press passes again and
    // replays the sound.
    if (_debugClickCounter < 7) return;
    debugOnDevice = true;
    if (UiText* text = debugText.Get()) text->gameObject()->SetActive(true);
    // The launch sound confirms the switch.
    AudioSelector::Instance->PlaySoundSmartBombLaunch();
}

}  // namespace hr
