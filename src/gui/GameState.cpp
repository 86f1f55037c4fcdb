// Sessions, pause and the double-tap option.
#include "gui/GameState.h"

#include "gui/GUIBackbone.h"
#include "gui/GameFlowLinks.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace hr {

GameState* GameState::Instance = nullptr;

HR_EDITOR_VALUES(GameState) {
    v.Field("deleteSettingsStore", &GameState::deleteSettingsStore,
            "clear the whole settings store at every start");
}

void GameState::Awake() {
    Instance = this;
    if (deleteSettingsStore) SettingsStore::Instance()->DeleteAll();
    RestoreDoubleTapSettings();
    SettingsStore* store = SettingsStore::Instance();
    _undoOption = store->HasKey(UndoKey) && store->GetInt(UndoKey) == 1;
    _previewOption = !store->HasKey(PreviewKey) || store->GetInt(PreviewKey) == 1;
    Pause = true;
}

void GameState::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameState::StartNewGame() {
    GameMode = hr::GameMode::Standard;
    Daily = false;
    PrepareGameBoard();
}

void GameState::StartDailyGame(const std::string& date) {
    GameMode = hr::GameMode::Standard;
    Daily = true;
    GameFlowLinks::BeginDailySession(date);
    // The board set up at start is a standard one.
    _needsBoardReset = true;
    PrepareGameBoard();
}

void GameState::PrepareGameBoard() {
    if (_needsBoardReset) {
        Ref<GameState> self(this);
        GameFlowLinks::ResetBoard([] { GameFlowLinks::ResetCurrentPoints(); },
                                  [self](bool delay) {
                                      if (self) self->OpenGameSession(delay);
                                  });
    } else {
        OpenGameSession(true);
    }
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowHud();
}

void GameState::OpenGameSession(bool delay) {
    GameFlowLinks::ShowProduction(delay);
    Pause = false;
    // A game played back is on file already.
    _hasGameStateToPersist = !GameFlowLinks::IsReplayActive();
}

void GameState::ResetBoardOnly() {
    Daily = false;
    GameFlowLinks::ResetBoard(nullptr, nullptr);
}

void GameState::StartNextTutorialLevel() {
    GameMode = hr::GameMode::Tutorial;
    Daily = false;
    Ref<GameState> self(this);
    GameFlowLinks::ResetBoard(nullptr, [self](bool delay) {
        if (self) self->OpenTutorialSession(delay);
    });
}

void GameState::OpenTutorialSession(bool /*delay*/) {
    GameFlowLinks::ShowProduction(false);
    Pause = false;
}

void GameState::CloseTutorialSession() {
    _needsBoardReset = true;
}

void GameState::CloseGameSession() {
    _hasGameStateToPersist = false;
    _needsBoardReset = true;
    GameFlowLinks::InvalidateSavedGame();
    GameFlowLinks::ResetMusicTrackVolumes();
    GameFlowLinks::ReplaySessionClosed();
}

void GameState::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && _hasGameStateToPersist) GameFlowLinks::PersistGameLevel();
}

void GameState::OnApplicationQuit() {
    if (_hasGameStateToPersist) GameFlowLinks::PersistGameLevel();
}

bool GameState::ToggleUndoOption() {
    _undoOption = !_undoOption;
    SettingsStore::Instance()->SetInt(UndoKey, _undoOption ? 1 : 0);
    return _undoOption;
}

bool GameState::TogglePreviewOption() {
    _previewOption = !_previewOption;
    SettingsStore::Instance()->SetInt(PreviewKey, _previewOption ? 1 : 0);
    return _previewOption;
}

bool GameState::ToggleDoubleTapInput() {
    _doubleTapInput = !_doubleTapInput;
    SafeDoubleTapSettings();
    return _doubleTapInput;
}

void GameState::SafeDoubleTapSettings() {
    int value = _doubleTapInput ? 1 : 0;
    SettingsStore::Instance()->SetInt(DoubleTapKey, value);
    Debug::Log("Saved Options: DoubleTapInput " + std::to_string(value));
}

void GameState::RestoreDoubleTapSettings() {
    bool stored = false;
    SettingsStore* store = SettingsStore::Instance();
    if (store->HasKey(DoubleTapKey)) {
        stored = store->GetInt(DoubleTapKey) == 1;
        Debug::Log(stored ? "DoubleTapInput On" : "DoubleTapInput Off");
    } else {
        Debug::Log("No DoubleTapInput Key");
    }
    if (stored != _doubleTapInput) {
        _doubleTapInput = !_doubleTapInput;
        SafeDoubleTapSettings();
    }
}

}  // namespace hr
