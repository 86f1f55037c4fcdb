// Game records: the random source's position at set-up, the moves, the end, the file.
#include "records/ReplayRecorder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/ReplayPlayer.h"
#include "records/UndoManager.h"
#include "rules/Random.h"

namespace hr {

ReplayRecorder* ReplayRecorder::Instance = nullptr;

void ReplayRecorder::Awake() {
    Instance = this;
}

void ReplayRecorder::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ReplayRecorder::FolderIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "replays").string();
}

std::vector<std::string> ReplayRecorder::BoardLines() {
    std::vector<std::string> lines;
    if (!GridManager::Instance) return lines;
    for (GroundField* field : GridManager::Instance->GetGroundFields())
        if (BaseLogic* base = field ? field->GetBase() : nullptr)
            lines.push_back(BuildingGenerator::BuildingLine(base, true));
    return lines;
}

void ReplayRecorder::BeforeSetUp() {
    bool daily = GameState::Instance && GameState::Instance->Daily;
    BuildingGenerator* generator = BuildingGenerator::Instance;
    const GameRecord* playback = ReplayPlayer::Instance ? ReplayPlayer::Instance->SetUpRecord() : nullptr;
    // Daily cities come from the standard preset file and the day's seed in every build.
    if (generator) generator->ForcedPresetAsset = daily ? DailyCity::PresetAsset : "";
    if (playback) {
        Random::Restore(playback->seed, playback->draws);
        // A replay of a game on a named asset reads that asset; a --preset-file game reads its path.
        if (generator && playback->presetName.rfind("presets/", 0) == 0)
            generator->ForcedPresetAsset = playback->presetName;
    } else if (daily) {
        Random::Restore(
            DailyCity::SeedOf(DailyCity::Instance ? DailyCity::Instance->Date() : DailyCity::Today()), 0);
    }
    if (UndoManager::Instance) UndoManager::Instance->OnNewGame();
    _record = GameRecord{};
    _record.seed = Random::CurrentSeed();
    _record.draws = Random::Draws();
    _record.overrides = EditorValues::Instance().OverrideTexts();
    if (daily) _record.dailyDate = DailyCity::Instance ? DailyCity::Instance->Date() : DailyCity::Today();
    _recording = true;
}

void ReplayRecorder::AfterSetUp(bool restoredSavedGame) {
    if (BuildingGenerator* generator = BuildingGenerator::Instance) {
        _record.presetName = generator->UsedPresetName();
        _record.presetHash = GameRecord::PresetHash(generator->UsedPresetText());
    }
    // The saved game keeps the board, not the random source's position or the preset order: a game
    // continued from it cannot be played back from its seed.
    if (restoredSavedGame) {
        Debug::Log("Replay: a game continued from a saved game is not recorded");
        _recording = false;
    }
}

void ReplayRecorder::OnMove(const GameRecord::Move& move) {
    if (_recording) _record.moves.push_back(move);
}

std::string ReplayRecorder::OnGameOver() {
    if (!_recording) return {};
    _recording = false;
    if (HighScoreManager* score = HighScoreManager::Instance) {
        _record.finalPoints = score->GetCurrentPoints();
        _record.finalIntervalPoints = score->GetIntervalPoints();
    }
    _record.finalBoard = BoardLines();
    _last = _record;
    // A game played back is already on file.
    if (ReplayPlayer::Instance && ReplayPlayer::Instance->IsActive()) return {};
    const std::string& dataDir = LaunchOptions::Get().dataDir;
    if (dataDir.empty()) {
        Debug::Log("Replay: no data folder, the game is not kept");
        return {};
    }
    std::error_code ec;
    std::filesystem::path folder = FolderIn(dataDir);
    std::filesystem::create_directories(folder, ec);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path file =
        folder / (std::string(stamp) + "-" + std::to_string(_record.finalPoints) + ".txt");
    // Two games ending in the same second get their own files.
    for (int i = 2; std::filesystem::exists(file, ec); ++i)
        file = folder / (std::string(stamp) + "-" + std::to_string(_record.finalPoints) + "-" +
                         std::to_string(i) + ".txt");
    std::ofstream out(file, std::ios::binary);
    out << _record.ToText();
    out.close();
    if (!out) {
        Debug::LogWarning("Replay: cannot write '" + file.string() + "'");
        return {};
    }
    Debug::Log("Replay: kept the game in '" + file.string() + "'");
    return file.string();
}

}  // namespace hr
