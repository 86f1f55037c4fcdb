// Saved-game manager: registration and the strict preset check.
#include "records/PersistenceManager.h"

#include <optional>
#include <vector>

#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "production/BuildingPreset.h"

namespace hr {

PersistenceManager* PersistenceManager::Instance = nullptr;

HR_EDITOR_VALUES(PersistenceManager) {
    v.Field("validateResourceFiles", &PersistenceManager::validateResourceFiles,
            "check the preset files with the strict check when they are read");
    v.Field("removePersistence", &PersistenceManager::removePersistence,
            "switch saving off: no saved game is valid and every save invalidates");
}

void PersistenceManager::Awake() {
    Instance = this;
}

void PersistenceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool PersistenceManager::HasValidSavedGame() const {
    SettingsStore* store = SettingsStore::Instance();
    return !removePersistence && store->HasKey("ValidSafeGame") && store->GetInt("ValidSafeGame") == 1;
}

std::string PersistenceManager::GetSavedGameBoardString() const {
    return SettingsStore::Instance()->GetString("GameBoard");
}

std::string PersistenceManager::GetSavedProductionString() const {
    return SettingsStore::Instance()->GetString("Production");
}

namespace {

// Result of checking one line: empty when it passed, else the message to log.
std::optional<std::string> CheckPresetLine(const std::string& line) {
    if (line.empty() || line == "\n" || line == ";") return std::string("Persistence Error: Empty Line");
    std::string item = line.substr(0, line.find(';'));
    int coordinates = 0;
    bool coordinatesInRange = true;
    int itemTokens = 0;
    for (const std::string& token : BuildingPreset::Split(item, ',')) {
        // An empty token or an oversized number is a fault of the text, not of a single rule.
        if (token.empty()) return std::string("Persistence Error: Exceptipn was thrown.");
        if (BuildingPreset::IsNumberToken(token)) {
            std::optional<int> value = BuildingPreset::ParseNumber(token);
            if (!value) return std::string("Persistence Error: Exceptipn was thrown.");
            ++coordinates;
            if (*value < 1 || *value > 5) coordinatesInRange = false;
            continue;
        }
        char first = token[0];
        if (first != '?' && first != 'A' && first != 'B' && first != 'C' && first != 'D' && first != 'X')
            return std::string("Persistence Error: Invalid Symbol bracket.");
        for (char c : token)
            if (c != first) return "Persistence Error: Mixed Symbol bracket: " + std::string(1, c);
        ++itemTokens;
    }
    if (itemTokens == 0) return std::string("Persistence Error: No block or bom in line.");
    if ((coordinates != 0 && coordinates != 2) || !coordinatesInRange)
        return std::string("Persistence Error: Invalid placement coordinates.");
    return std::nullopt;
}

}  // namespace

bool PersistenceManager::IsValidPresetsString(const std::string& presetsString) {
    if (presetsString.empty()) return false;
    for (const std::string& line : BuildingPreset::Split(presetsString, '\n')) {
        if (std::optional<std::string> fault = CheckPresetLine(line)) {
            Debug::Log(*fault);
            return false;
        }
    }
    return true;
}

}  // namespace hr
