// Sessions, pause and the double-tap option.
#include "gui/GameState.h"

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "gui/GUIBackbone.h"
#include "input/CameraSettings.h"
#include "platform/EditorValues.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "records/ReplayPlayer.h"
#include "tutorial/TutorialManager.h"

namespace hr {
namespace {
// A stored on/off option; a value other than 0 or 1 reads as the default.
bool ReadFlag(const char* key, bool fallback) {
    SettingsStore* store = SettingsStore::Instance();
    if (!store->HasKey(key)) return fallback;
    int value = store->GetInt(key);
    return value == 0 || value == 1 ? value == 1 : fallback;
}
bool WriteFlag(const char* key, const char* name, bool value) {
    SettingsStore::Instance()->SetInt(key, value ? 1 : 0);
    Debug::Log(std::string("Saved Options: ") + name + (value ? " 1" : " 0"));
    return value;
}
}  // namespace

GameState* GameState::Instance = nullptr;

HR_EDITOR_VALUES(GameState) {
    v.Field("deleteSettingsStore", &GameState::deleteSettingsStore,
            "clear the whole settings store at every start");
}

void GameState::Awake() {
    Instance = this;
    if (deleteSettingsStore) SettingsStore::Instance()->DeleteAll();
    RestoreDoubleTapSettings();
    _rumble = ReadFlag(RumbleKey, true);
    _focusPause = ReadFlag(FocusPauseKey, true);
    _undoOption = ReadFlag(UndoKey, false);
    _previewOption = ReadFlag(PreviewKey, true);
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
    DailyCity::Instance->BeginSession(date);
    // The board set up at start is a standard one.
    _needsBoardReset = true;
    PrepareGameBoard();
}

void GameState::PrepareGameBoard() {
    // A camera turned in the last game or while watching one must not carry into this one.
    CameraSettings::Instance->ResetView();
    if (_needsBoardReset) {
        Ref<GameState> self(this);
        BoardGrowHandler::Instance->ResetBoard([] { HighScoreManager::Instance->ResetYourCurrentPoints(); },
                                               [self](bool delay) {
                                                   if (self) self->OpenGameSession(delay);
                                               });
    } else {
        OpenGameSession(true);
    }
    // The screens come with the start scene; the board and input tests open this scene alone.
    if (GUIBackbone::Instance) GUIBackbone::Instance->ShowHud();
}

void GameState::OpenGameSession(bool delay) {
    BuildingGenerator::Instance->Show(delay);
    Pause = false;
    // A game played back is on file already.
    _hasGameStateToPersist = !ReplayPlayer::Instance->IsActive();
}

void GameState::ResetBoardOnly() {
    Daily = false;
    BoardGrowHandler::Instance->ResetBoard(nullptr, nullptr, true);
}

void GameState::StartNextTutorialLevel() {
    GameMode = hr::GameMode::Tutorial;
    Daily = false;
    Ref<GameState> self(this);
    BoardGrowHandler::Instance->ResetBoard(nullptr, [self](bool delay) {
        if (self) self->OpenTutorialSession(delay);
    });
}

void GameState::OpenTutorialSession(bool /*delay*/) {
    BuildingGenerator::Instance->Show(false);
    Pause = false;
}

void GameState::CloseTutorialSession() {
    _needsBoardReset = true;
    // The tutorial has the player turn the camera; the first game starts from the usual view.
    CameraSettings::Instance->ResetView();
}

void GameState::CloseGameSession() {
    _hasGameStateToPersist = false;
    _needsBoardReset = true;
    PersistenceManager::Instance->InvalidateSavedGame();
    AudioSelector::Instance->ResetMusicTrackVolumes();
    ReplayPlayer::Instance->OnSessionClosed();
}

void GameState::ResetBoardForTitle() {
    Daily = false;
    CameraSettings::Instance->ResetView();
    Ref<GameState> self(this);
    // A START pressed while the board still grows takes the callbacks over and opens its game.
    BoardGrowHandler::Instance->ResetBoard([] { HighScoreManager::Instance->ResetYourCurrentPoints(); },
                                           [self](bool) {
                                               if (self) self->_needsBoardReset = false;
                                           });
}

bool GameState::HasGameToContinue() const {
    return !_needsBoardReset && !Daily && TutorialManager::Instance->TutorialsOff() &&
           PersistenceManager::Instance->HasValidSavedGame() &&
           !BuildingGenerator::Instance->SavedGameDropped();
}

std::string GameState::Caption() const {
    if (ReplayPlayer::Instance->IsActive()) return "WATCHING THE GAME";
    if (Daily) return "DAILY CITY " + DailyCity::Instance->Date();
    return {};
}

void GameState::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && _hasGameStateToPersist) PersistenceManager::Instance->PersistsGameLevel();
}

void GameState::OnApplicationQuit() {
    if (_hasGameStateToPersist) PersistenceManager::Instance->PersistsGameLevel();
}

bool GameState::ToggleUndoOption() {
    _undoOption = WriteFlag(UndoKey, "Undo", !_undoOption);
    return _undoOption;
}

bool GameState::TogglePreviewOption() {
    _previewOption = WriteFlag(PreviewKey, "Preview", !_previewOption);
    return _previewOption;
}

bool GameState::ToggleDoubleTapInput() {
    _doubleTapInput = !_doubleTapInput;
    SafeDoubleTapSettings();
    return _doubleTapInput;
}

bool GameState::ToggleRumble() {
    _rumble = WriteFlag(RumbleKey, "Rumble", !_rumble);
    return _rumble;
}

bool GameState::ToggleFocusPause() {
    _focusPause = WriteFlag(FocusPauseKey, "FocusPause", !_focusPause);
    return _focusPause;
}

void GameState::Rumble(float strength, int milliseconds) const {
    if (_rumble) Input::Rumble(strength, milliseconds);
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
