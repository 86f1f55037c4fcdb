// Saved-game manager: the save on app pause and quit, its two strings, invalidation, and the strict
// preset check. A save that cannot be made whole drops the saved game instead of writing a part of it.
#include "records/PersistenceManager.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/TextAssets.h"
#include "production/BuildingGenerator.h"
#include "production/BuildingPreset.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/ReplayRecorder.h"
#include "rules/Preset.h"
#include "solver/SolverServer.h"

namespace hr {

PersistenceManager* PersistenceManager::Instance = nullptr;

HR_EDITOR_VALUES(PersistenceManager) {
    v.Field("validateResourceFiles", &PersistenceManager::validateResourceFiles,
            "check the preset files with the strict check when they are read");
    v.Field("removePersistence", &PersistenceManager::removePersistence,
            "switch saving off: no saved game is valid and every save invalidates");
}

namespace {

// The text up to its last line feed; a text without one means nothing was written.
std::string CutBeforeLastLineFeed(const std::string& text) {
    size_t last = text.rfind('\n');
    if (last == std::string::npos) throw std::runtime_error("nothing to save");
    return text.substr(0, last);
}

}  // namespace

void PersistenceManager::Awake() {
    Instance = this;
}

void PersistenceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PersistenceManager::SetGrounds(const std::vector<GroundField*>& grounds) {
    _grounds.clear();
    for (GroundField* field : grounds) _grounds.emplace_back(field);
}

std::string PersistenceManager::Key(const char* base) {
    bool daily = GameState::Instance->Daily;
    return std::string(daily ? DailyKeyPrefix : "") + base;
}

bool PersistenceManager::HasValidSavedGame() const {
    SettingsStore* store = SettingsStore::Instance();
    bool valid = !removePersistence && store->HasKey(Key(ValidKey)) && store->GetInt(Key(ValidKey)) == 1;
    // A daily city saved on another day is another city.
    if (valid && GameState::Instance->Daily)
        valid = store->GetString(DailyDateKey) == DailyCity::Instance->Date();
    return valid;
}

std::string PersistenceManager::GetSavedGameBoardString() const {
    return SettingsStore::Instance()->GetString(Key(BoardKey));
}

std::string PersistenceManager::GetSavedProductionString() const {
    return SettingsStore::Instance()->GetString(Key(ProductionKey));
}

int PersistenceManager::GetSavedCurrentPoints() const {
    return SettingsStore::Instance()->GetInt(Key(CurrentPointsKey));
}

int PersistenceManager::GetSavedIntervalPoints() const {
    return SettingsStore::Instance()->GetInt(Key(IntervalPointsKey));
}

void PersistenceManager::InvalidateSavedGame() {
    SettingsStore::Instance()->SetInt(Key(ValidKey), 0);
}

std::string PersistenceManager::BuildingToString(const BaseLogic* buildingBase,
                                                 const GroundField* groundField) {
    if (!buildingBase) throw std::invalid_argument("no building");
    std::string line;
    for (const Ref<BracketLogic>& ref : buildingBase->GetBrackets()) {
        const BracketLogic* bracket = ref.Get();
        if (!bracket) continue;
        line += BracketPreset::BracketDataToString(bracket->Color, bracket->BlockCount) + ",";
    }
    if (groundField) {
        line += std::to_string(groundField->Row + 1) + "," + std::to_string(groundField->Column + 1);
    } else {
        if (line.empty()) throw std::invalid_argument("a building without brackets");
        line.pop_back();
    }
    return line + ";\n";
}

std::string PersistenceManager::BuildBoardString() const {
    std::string text;
    for (const Ref<GroundField>& ref : _grounds) {
        const GroundField* field = ref.Get();
        if (field && field->HasBuilding()) text += BuildingToString(field->GetBase(), field);
    }
    return CutBeforeLastLineFeed(text);
}

std::string PersistenceManager::BuildProductionString() {
    std::string text;
    for (GameObject* piece : BuildingGenerator::Instance->GetAllItemsOnProductionLine()) {
        if (!piece) continue;  // a socket emptied this frame holds nothing to restore
        const BaseLogic* building = piece->GetComponent<BaseLogic>();
        text += building ? BuildingToString(building, nullptr) : std::string("X;\n");
    }
    return CutBeforeLastLineFeed(text);
}

namespace {
std::optional<ReplayRecorder::Continuation> Continuation() {
    return ReplayRecorder::Instance->CaptureContinuation();
}
}  // namespace

std::optional<PersistenceManager::Snapshot> PersistenceManager::TakeSnapshot() const {
    try {
        std::string board = BuildBoardString();
        bool boardValid = IsValidPresetsString(board);
        if (!boardValid) LogSaveString(board);
        std::string production = BuildProductionString();
        if (!IsValidPresetsString(production)) {
            LogSaveString(production);
            Debug::Log("Persistence Error: Save data was not valid.");
            return std::nullopt;
        }
        if (!boardValid) {
            Debug::Log("Persistence Error: Save data was not valid.");
            return std::nullopt;
        }
        HighScoreManager* scoring = HighScoreManager::Instance;
        return Snapshot{board, production, scoring->GetCurrentPoints(), scoring->GetIntervalPoints(),
                        Continuation()};
    } catch (...) {
        return std::nullopt;
    }
}

void PersistenceManager::RememberBoardAtRest() {
    _atRest.reset();
    if (removePersistence) return;
    try {
        // Quietly: a board that cannot be saved now is reported by the save that tries it.
        std::string board = BuildBoardString();
        std::string production = BuildProductionString();
        HighScoreManager* scoring = HighScoreManager::Instance;
        // Only a board that reads back is kept: one that does not leaves the saved game as it was.
        if (IsValidPresetsString(board) && IsValidPresetsString(production))
            _atRest = Snapshot{board, production, scoring->GetCurrentPoints(), scoring->GetIntervalPoints(),
                               Continuation()};
    } catch (...) {
    }
    if (_atRest && GameState::Instance->HasGameStateToPersist()) Write(*_atRest);
}

void PersistenceManager::PersistsGameLevel() {
    if (removePersistence) {
        InvalidateSavedGame();
        return;
    }
    bool solving = SolverServer::Instance->IsSolving();
    // A pause while a move resolves (a phone's Home button in mid-merge, where frames stop until the
    // app comes back) keeps the game as it was before that move rather than dropping it.
    std::optional<Snapshot> snapshot = solving ? _atRest : TakeSnapshot();
    if (snapshot)
        Write(*snapshot);
    else
        InvalidateSavedGame();
}

void PersistenceManager::SaveRunningGameState(const std::string& boardString,
                                              const std::string& productionString) {
    HighScoreManager* scoring = HighScoreManager::Instance;
    Write({boardString, productionString, scoring->GetCurrentPoints(), scoring->GetIntervalPoints(),
           Continuation()});
}

void PersistenceManager::Write(const Snapshot& snapshot) {
    // All five keys reach the disk in the store's next transaction, so a saved game is never half new.
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt(Key(ValidKey), 1);
    if (GameState::Instance->Daily) store->SetString(DailyDateKey, DailyCity::Instance->Date());
    store->SetString(Key(BoardKey), snapshot.board);
    store->SetString(Key(ProductionKey), snapshot.production);
    store->SetInt(Key(CurrentPointsKey), snapshot.currentPoints);
    store->SetInt(Key(IntervalPointsKey), snapshot.intervalPoints);
    // Where the pieces would have come from next, so the restored game goes on as this one would.
    if (snapshot.continuation) ReplayRecorder::SaveContinuation(*snapshot.continuation);
}

void PersistenceManager::LogSaveString(const std::string& saveString) {
    for (const std::string& line : BuildingPreset::Split(saveString, '\n'))
        Debug::Log("l: " + Printable(line));
}

bool PersistenceManager::IsValidPresetsString(const std::string& presetsString) {
    std::optional<std::string> fault = rules::FirstPresetFault(presetsString);
    if (fault && !fault->empty()) Debug::Log(*fault);
    return !fault;
}

}  // namespace hr
