// Switches the screens: fires named triggers on the screen animator on its object, plays the matching
// GUI sound, loads the "Game" scene at start-up and opens the title screen on the first frame.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class Animator;

class GUIBackbone : public Component {
public:
    static GUIBackbone* Instance;

    static constexpr const char* AnimTriggerNone = "None";
    static constexpr const char* AnimTriggerStartGame = "StartGame";
    static constexpr const char* AnimTriggerPauseGame = "PauseGame";
    static constexpr const char* AnimTriggerOpenOptions = "OpenMenue";
    static constexpr const char* AnimTriggerReturnToTitle = "ReturnToTitel";
    static constexpr const char* AnimTriggerFail = "Fail";
    static constexpr const char* AnimTriggerOpenCredits = "OpenCredits";
    static constexpr const char* AnimTriggerCloseCredits = "CloseCredits";
    static constexpr const char* AnimTriggerTutorialNext = "TutNext";
    static constexpr const char* AnimTriggerOpenTutorial = "TutOpen";

    // The scene loaded at start-up; empty loads nothing (unit-test scenes).
    std::string gameSceneName = "Game";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnAnimationEvent(const std::string& name) override;

    void ShowStart();
    void ShowHud();
    void ShowPause();
    void ShowFail();
    void ShowOptionsMenu();
    void CloseOptionsMenu();
    void ShowCredits();
    void CloseCredits();
    void ShowTutorial();
    void ShowNextTutorial();

    void TriggerGuiAnimation(const std::string& animTrigger);
    // The page turn's end: once the next level's board stands, its slide comes in.
    void OnTutorialTransitionDone();
    void Quit();

    const std::string& CurrentAnimTrigger() const { return _currentAnimTrigger; }

private:
    Routine OpenNextSlideWhenBoardRests();
    Ref<Animator> _guiAnimator;
    std::string _currentAnimTrigger = AnimTriggerNone;
};

}  // namespace hr
