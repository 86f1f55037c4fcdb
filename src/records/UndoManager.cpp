// Undo of the last move on the live board.
#include "records/UndoManager.h"

#include "board/GridManager.h"
#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "rules/Random.h"
#include "solver/SolverServer.h"

namespace hr {

// Keeps one step back in two optional snapshots: BeforeMove fills the candidate and OnMoveMade
// promotes it, so a BeforeMove that no move follows leaves the promoted one untouched. Undo clears
// the board and the line and raises a flag; the next Update rebuilds both from the snapshot
// through FinishRestore and uses it up. _restoring is true between these two halves.
UndoManager* UndoManager::Instance = nullptr;

void UndoManager::Awake() {
    Instance = this;
}

void UndoManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool UndoManager::Allowed() const {
    GameState* state = GameState::Instance;
    return state->IsUndoOptionOn() && !state->Daily && state->GameMode == GameMode::Standard &&
           !ReplayPlayer::Instance->IsActive();
}

void UndoManager::OnNewGame() {
    _snapshot.reset();
    _candidate.reset();
    _restoring = false;
    _used = false;
}

void UndoManager::OnMoveMade() {
    // Moving from an optional leaves it engaged with a moved-from value, hence the reset after it.
    // With no candidate, as when Allowed was false before the move, the older snapshot is dropped
    // too, so UNDO cannot jump back two moves.
    _snapshot = std::move(_candidate);
    _candidate.reset();
}

void UndoManager::BeforeMove() {
    _candidate.reset();
    BuildingGenerator* production = BuildingGenerator::Instance;
    if (!Allowed()) return;
    Snapshot s;
    for (const std::string& line : BuildingGenerator::BoardLines()) s.board.emplace_back(line);
    for (const std::string& line : production->ProductionLinesAsText()) s.line.emplace_back(line);
    s.sequence = production->BuildingPresets();
    s.cursor = production->PresetCursor();
    s.doCreateBomb = production->DoCreateBomb;
    s.points = HighScoreManager::Instance->GetCurrentPoints();
    s.intervalPoints = HighScoreManager::Instance->GetIntervalPoints();
    s.seed = Random::CurrentSeed();
    s.draws = Random::Draws();
    s.recordedMoves = ReplayRecorder::Instance->Current().moves.size();
    _candidate = std::move(s);
}

bool UndoManager::IsOffered() const {
    GameState* state = GameState::Instance;
    SolverServer* server = SolverServer::Instance;
    return _snapshot && !_restoring && Allowed() && !state->Pause && state->HasGameStateToPersist() &&
           !server->IsSolving() && !server->IsGameOver();
}

void UndoManager::Undo() {
    if (!IsOffered()) return;
    // The buildings and pieces of now go first; the old ones are built once they are gone, so no
    // solver client or visual step ever sees both.
    GridManager::Instance->Reset();
    SolverServer::Instance->ForgetBoard();
    BuildingGenerator::Instance->ClearLine();
    // Makes IsOffered false until the rebuild is done, so a second call of Undo returns at its
    // first line and the snapshot stays in place for FinishRestore.
    _restoring = true;
    _used = true;
    scene().RequestFrame(Scene::Motion::Active);  // the old board is built on the next frame
    Debug::Log("Undo: back to before the last move");
}

void UndoManager::FinishRestore() {
    _restoring = false;
    Snapshot s = std::move(*_snapshot);
    // The step is used up here; IsOffered stays false until another OnMoveMade brings a new
    // snapshot.
    _snapshot.reset();
    BuildingGenerator* production = BuildingGenerator::Instance;
    for (BuildingPreset& preset : s.board) production->PlaceBuildingPresetOnBoard(preset);
    production->RestoreLine(s.line, std::move(s.sequence), s.cursor, s.doCreateBomb);
    SolverServer::Instance->AdjustBlockVisuals();
    HighScoreManager::Instance->SetSavedPoints(s.points, s.intervalPoints);
    Random::Restore(s.seed, s.draws);
    ReplayRecorder::Instance->TruncateMoves(s.recordedMoves);
}

void UndoManager::Update(float /*dt*/) {
    // An OnNewGame between Undo and this frame clears both, and then nothing is rebuilt over the
    // new board.
    if (_restoring && _snapshot) FinishRestore();
    if (GameObject* button = undoButton.Get()) {
        bool offered = IsOffered();
        if (button->ActiveSelf() != offered) button->SetActive(offered);
    }
}

}  // namespace hr
