// Runs the tutorial: starts the first level, advances when a level's condition is met or the player
// asks, blocks board clicks while a level changes, remembers in the settings store that the tutorial
// has been played, and hands over to a standard game at the end or when the player skips.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace hr {

class TutorialSetup;

class TutorialManager : public Component {
public:
    static TutorialManager* Instance;
    // From the moment a level is left until 0.5 s after the GUI's level transition has ended.
    static bool IsTransitioning;

    bool noTutorials = false;
    bool resetTutorialComplete = false;
    Ref<GameObject> tutorialGui;
    // Shown from the moment a level's task is done until the next level's slide comes in.
    Ref<GameObject> doneBanner;
    int completed = 0;
    int current = 0;
    std::vector<Ref<TutorialSetup>> tutorialSetups;

    static constexpr const char* TutorialCompleteKey = "TutorialComplete";
    static constexpr const char* NoPresetFile = "No preset file.";

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void StartTutorial();
    bool StartLaunchTutorial();
    void CheckTutorialCondition();
    void OnNext();
    void OnSkip();
    void OnTransitionDone();
    std::string GetBuildingPresetFile() const;
    std::optional<std::vector<GridPosition>> GetActiveGridFields() const;
    void NextTutorial();
    void FinishTutorials();
    void SetAllTutorialAsCompletedAndSave();

    // Switched off or all completed: START opens a game instead of leading into them.
    bool TutorialsOff() const { return noTutorials || completed != 0; }
    // A level is being played (between StartTutorial and FinishTutorials).
    bool IsRunning() const { return _running; }
    // A timed step (the delayed advance or the end of a transition) is still waiting.
    bool HasPendingRoutine() const { return _advanceRoutine != 0 || _transitionRoutine != 0; }

private:
    TutorialSetup* Level(int index) const;
    bool InTutorialMode() const;
    void EnterLevelThroughBoardReset();
    void Advance(bool earned);
    void ShowDoneBanner(bool show);
    void ClearScorePopUps();
    void StopPendingRoutines();
    void WatchSolverEnd();
    Routine AdvanceAfterDelay();
    Routine EndTransitionAfterDelay();

    bool _running = false;
    RoutineId _advanceRoutine = 0;
    RoutineId _transitionRoutine = 0;
    bool _solverWasBusy = false;
    bool _checkedSinceSolveStart = false;
};

}  // namespace hr
