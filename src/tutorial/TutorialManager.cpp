// The tutorial's level sequence and its hand-over to the game flow.
#include "tutorial/TutorialManager.h"

#include "board/GridManager.h"
#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "gui/ScoreBillboard.h"
#include "input/CameraSettings.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "solver/SolverServer.h"
#include "tutorial/TutorialSetup.h"

namespace hr {

TutorialManager* TutorialManager::Instance = nullptr;
bool TutorialManager::IsTransitioning = false;

HR_EDITOR_VALUES(TutorialManager) {
    v.Field("noTutorials", &TutorialManager::noTutorials,
            "switch the tutorial off: start goes straight to a game");
    v.Field("resetTutorialComplete", &TutorialManager::resetTutorialComplete,
            "clear the stored tutorial mark at every start");
}

void TutorialManager::Awake() {
    Instance = this;
    SettingsStore* store = SettingsStore::Instance();
    if (resetTutorialComplete) {
        store->SetInt(TutorialCompleteKey, 0);
        store->Flush();
    }
    completed = store->GetInt(TutorialCompleteKey);
    if (GameObject* gui = tutorialGui.Get()) gui->SetActive(false);
    ShowDoneBanner(false);
}

void TutorialManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        IsTransitioning = false;
    }
}

void TutorialManager::Update(float /*dt*/) {
    WatchSolverEnd();
}

// The solver ends a tutorial solve without a game-over check; the level's condition is asked then.
// A solve whose end already led to a check (a direct call) is not checked twice.
void TutorialManager::WatchSolverEnd() {
    SolverServer* solver = SolverServer::Instance;
    bool busy = solver && solver->IsSolving();
    if (busy && !_solverWasBusy) _checkedSinceSolveStart = false;
    if (!busy && _solverWasBusy && !_checkedSinceSolveStart) CheckTutorialCondition();
    _solverWasBusy = busy;
}

TutorialSetup* TutorialManager::Level(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorialSetups.size())) return nullptr;
    return tutorialSetups[static_cast<size_t>(index)].Get();
}

bool TutorialManager::InTutorialMode() const {
    return GameState::Instance->GameMode == GameMode::Tutorial;
}

void TutorialManager::StopPendingRoutines() {
    if (_advanceRoutine) StopRoutine(_advanceRoutine);
    if (_transitionRoutine) StopRoutine(_transitionRoutine);
    _advanceRoutine = 0;
    _transitionRoutine = 0;
}

void TutorialManager::EnterLevelThroughBoardReset() {
    // The reset brings the level's active fields and presets through GetActiveGridFields and
    // GetBuildingPresetFile.
    GameState::Instance->StartNextTutorialLevel();
}

void TutorialManager::StartTutorial() {
    StopPendingRoutines();
    if (TutorialSetup* level = Level(current); level && _running) level->StopContinuousConditionChecking();
    IsTransitioning = false;
    if (tutorialSetups.empty()) {
        Debug::LogWarning("TutorialManager: no tutorial levels, starting a game");
        _running = true;
        FinishTutorials();
        return;
    }
    current = 0;
    _running = true;
    // Its camera lessons start from the usual view, whatever the last game left.
    CameraSettings::Instance->ResetView();
    ShowDoneBanner(false);
    ClearScorePopUps();
    EnterLevelThroughBoardReset();
    if (GameObject* gui = tutorialGui.Get()) gui->SetActive(true);
    for (const Ref<TutorialSetup>& setup : tutorialSetups)
        if (setup) setup->ShowExplanationGui(false);
    if (TutorialSetup* first = Level(0)) {
        first->ShowExplanationGui(true);
        first->StartContinuousConditionChecking();
    }
    // The screens come with the start scene; the tutorial board tests open this scene alone.
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowTutorial();
}

bool TutorialManager::StartLaunchTutorial() {
    if (noTutorials || completed != 0) return false;
    StartTutorial();
    return true;
}

void TutorialManager::CheckTutorialCondition() {
    _checkedSinceSolveStart = true;
    if (!InTutorialMode() || !_running) return;
    TutorialSetup* level = Level(current);
    if (!level) return;
    // While an advance waits, a second met check would skip the following level.
    if (_advanceRoutine) return;
    if (!level->CheckTutorialCondition()) return;
    // The level's end reads as one: the praise comes while its last pop-ups still rise.
    ShowDoneBanner(current + 1 < static_cast<int>(tutorialSetups.size()));
    if (level->delayOnDone > 0.01f)
        _advanceRoutine = StartRoutine(AdvanceAfterDelay());
    else
        NextTutorial();
}

Routine TutorialManager::AdvanceAfterDelay() {
    co_await WaitSeconds(1.0);
    _advanceRoutine = 0;
    NextTutorial();
}

void TutorialManager::OnNext() {
    // A second press during the page turn would leave the next level before it was shown.
    if (IsTransitioning) return;
    // NEXT while a done level waits to move on is still a level done.
    Advance(_advanceRoutine != 0);
}

void TutorialManager::OnSkip() {
    FinishTutorials();
}

void TutorialManager::NextTutorial() {
    Advance(true);
}

// `earned`: the level's task was done (its condition), not passed over with NEXT.
void TutorialManager::Advance(bool earned) {
    if (!_running) return;
    if (_advanceRoutine) {
        StopRoutine(_advanceRoutine);
        _advanceRoutine = 0;
    }
    if (TutorialSetup* level = Level(current)) level->StopContinuousConditionChecking();
    ++current;
    if (completed == 0) SetAllTutorialAsCompletedAndSave();
    if (current >= static_cast<int>(tutorialSetups.size())) {
        FinishTutorials();
        return;
    }
    IsTransitioning = true;
    ShowDoneBanner(earned);
    TutorialSetup* level = Level(current);
    if (level && level->resetBoard) {
        // Pop-ups of the level left behind would float over the next level's buildings; on a kept
        // board they finish their rise over the building that earned them.
        ClearScorePopUps();
        EnterLevelThroughBoardReset();
    } else if (level) {
        if (level->changeGrid) GridManager::Instance->SetActiveFields(GetActiveGridFields());
        if (level->changeProduction) BuildingGenerator::Instance->Reset();
    }
    SetAllTutorialAsCompletedAndSave();
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowNextTutorial();  // as above
    if (level) level->StartContinuousConditionChecking();
}

void TutorialManager::OnTransitionDone() {
    if (!_running || current <= 0) return;
    TutorialSetup* level = Level(current);
    if (!level) return;
    if (TutorialSetup* previous = Level(current - 1)) previous->ShowExplanationGui(false);
    ShowDoneBanner(false);
    level->ShowExplanationGui(true);
    if (_transitionRoutine) StopRoutine(_transitionRoutine);
    _transitionRoutine = StartRoutine(EndTransitionAfterDelay());
}

Routine TutorialManager::EndTransitionAfterDelay() {
    co_await WaitSeconds(0.5);
    _transitionRoutine = 0;
    IsTransitioning = false;
}

void TutorialManager::FinishTutorials() {
    if (TutorialSetup* level = Level(current)) level->StopContinuousConditionChecking();
    // A delayed advance or transition end left waiting would act on the standard game.
    StopPendingRoutines();
    IsTransitioning = false;
    _running = false;
    for (const Ref<TutorialSetup>& setup : tutorialSetups)
        if (setup) setup->ShowExplanationGui(false);
    ShowDoneBanner(false);
    SetAllTutorialAsCompletedAndSave();
    if (GameObject* gui = tutorialGui.Get()) gui->SetActive(false);
    // The board resets under the new game; a piece placed on the old board meanwhile would be
    // destroyed mid-flight and leave the solver waiting for it for ever. The game session that
    // opens when the board has grown again lets the player in.
    GameState::Instance->PauseGame();
    GameState::Instance->CloseTutorialSession();
    GameState::Instance->StartNewGame();
}

void TutorialManager::ShowDoneBanner(bool show) {
    if (GameObject* banner = doneBanner.Get()) banner->SetActive(show);
}

void TutorialManager::ClearScorePopUps() {
    for (ScoreBillboard* popUp : scene().FindComponents<ScoreBillboard>())
        if (!popUp->gameObject()->IsDestroyRequested()) popUp->DeSpawn();
}

void TutorialManager::SetAllTutorialAsCompletedAndSave() {
    completed = 1;
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt(TutorialCompleteKey, 1);
    store->Flush();
}

std::string TutorialManager::GetBuildingPresetFile() const {
    if (TutorialSetup* level = Level(current)) return level->GetBuildingPresetFile();
    return NoPresetFile;
}

std::optional<std::vector<GridPosition>> TutorialManager::GetActiveGridFields() const {
    if (TutorialSetup* level = Level(current)) return level->GetActiveGridFields();
    return std::vector<GridPosition>{};
}

}  // namespace hr
