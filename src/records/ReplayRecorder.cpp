// Game records: the random source's position at set-up, the moves, the end, the file.
#include "records/ReplayRecorder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "records/ReplayPlayer.h"
#include "records/UndoManager.h"
#include "rules/Random.h"

namespace hr {

// Builds the record of the running game in step with it: the random position before the first
// draw, the preset's name and hash after set-up, then each move, and at game over the result,
// which goes to a file. For a saved game the state needed to go on is captured, stored and later
// restored, and the stored record then takes the place of the fresh one. One flag decides whether
// moves and the end are taken; BeforeSetUp raises it, and a failed restore or the game over lowers
// it.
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

// Must run before the set-up draws anything: the record can reproduce the game only from the
// position ahead of the first draw.
void ReplayRecorder::BeforeSetUp() {
    bool daily = GameState::Instance->Daily;
    BuildingGenerator* generator = BuildingGenerator::Instance;
    const GameRecord* playback = ReplayPlayer::Instance->SetUpRecord();
    // Daily cities come from the standard preset file and the day's seed in every build.
    generator->ForcedPresetAsset = daily ? DailyCity::PresetAsset : "";
    if (playback) {
        // A playback goes before the daily seed: the recorded seed and draw count are used even
        // when the game is a daily one.
        Random::Restore(playback->seed, playback->draws);
        // A replay of a game on a named asset reads that asset; a --preset-file game reads its path.
        if (playback->presetName.rfind("presets/", 0) == 0)
            generator->ForcedPresetAsset = playback->presetName;
    } else if (daily) {
        // Zero draws puts each game of the same day at the same starting point.
        Random::Restore(DailyCity::SeedOf(DailyCity::Instance->Date()), 0);
    }
    UndoManager::Instance->OnNewGame();
    _record = GameRecord{};
    // Read after the restores above, so the record of a daily or replayed game carries the
    // position it really starts from.
    _record.seed = Random::CurrentSeed();
    _record.draws = Random::Draws();
    _record.overrides = EditorValues::Instance().OverrideTexts();
    if (daily) _record.dailyDate = DailyCity::Instance->Date();
    _recording = true;
}

void ReplayRecorder::AfterSetUp(bool restoredSavedGame) {
    BuildingGenerator* generator = BuildingGenerator::Instance;
    // Known only once the set-up has read its presets. If a saved record is restored below, it
    // replaces these two values along with the rest.
    _record.presetName = generator->UsedPresetName();
    _record.presetHash = GameRecord::PresetHash(generator->UsedPresetText());
    std::string why;
    if (restoredSavedGame && !RestoreContinuation(why)) {
        // The pieces go on from a new position: the game cannot be played back from its seed.
        Debug::Log("Replay: the saved game " + why + "; the game continued from it is not recorded");
        // Play continues, but OnMove and OnGameOver now do nothing, so no file with an incomplete
        // course is written.
        _recording = false;
    }
}

// Only reads the game and leaves the store alone; without a generator there is no sequence to
// capture and the result is none.
std::optional<ReplayRecorder::Continuation> ReplayRecorder::CaptureContinuation() const {
    BuildingGenerator* generator = BuildingGenerator::Instance;
    if (!generator) return std::nullopt;
    Continuation c;
    for (const BuildingPreset& preset : generator->BuildingPresets())
        c.presetOrder += preset.isSmartBomb ? std::string("X;\n") : preset.AsString();
    // Seed and draw count as two numbers with a space, such as "42 7", the form
    // RestoreContinuation reads back.
    c.random = std::to_string(Random::CurrentSeed()) + " " + std::to_string(Random::Draws());
    c.presetCursor = generator->PresetCursor();
    c.bombPending = generator->DoCreateBomb;
    // A game that is not being recorded has no moves to carry on with.
    if (_recording) c.moves = _record.ToText();
    return c;
}

void ReplayRecorder::SaveContinuation(const Continuation& c) {
    SettingsStore* store = SettingsStore::Instance();
    // Each key passes through PersistenceManager::Key, so a daily game and a standard game keep
    // separate continuations.
    store->SetString(PersistenceManager::Key(RandomKey), c.random);
    store->SetString(PersistenceManager::Key(PresetOrderKey), c.presetOrder);
    store->SetInt(PersistenceManager::Key(PresetCursorKey), c.presetCursor);
    store->SetInt(PersistenceManager::Key(BombPendingKey), c.bombPending ? 1 : 0);
    store->SetString(PersistenceManager::Key(MovesKey), c.moves);
}

// Works in two stages. The random position, preset order and cursor are checked before anything
// changes; then the sequence is restored, and the moves are read last. If only the moves fail, the
// pieces still go on as saved and just the recording is given up.
bool ReplayRecorder::RestoreContinuation(std::string& why) {
    SettingsStore* store = SettingsStore::Instance();
    BuildingGenerator* generator = BuildingGenerator::Instance;
    std::istringstream random(store->GetString(PersistenceManager::Key(RandomKey)));
    std::uint64_t seed = 0, draws = 0;
    std::string rest;
    // Exactly two numbers are accepted: "42 7" passes, while "42" and "42 7 x" are turned down.
    if (!(random >> seed >> draws) || (random >> rest)) {
        why = "has no position of the random source";
        return false;
    }
    std::vector<BuildingPreset> order =
        BuildingGenerator::StringToPresets(store->GetString(PersistenceManager::Key(PresetOrderKey)));
    int cursor = store->GetInt(PersistenceManager::Key(PresetCursorKey));
    // The cursor may stand one past the last preset: with 5 presets, 0 to 5 are accepted and 6 is
    // not.
    if (!generator || cursor < 0 || cursor > static_cast<int>(order.size())) {
        why = "names a preset position outside its preset order";
        return false;
    }
    generator->RestoreSequence(std::move(order), cursor,
                               store->GetInt(PersistenceManager::Key(BombPendingKey)) == 1);
    Random::Restore(seed, draws);
    // The pieces go on as before; the record too, when the game was being recorded.
    GameRecord moves;
    std::string error;
    if (!GameRecord::Parse(store->GetString(PersistenceManager::Key(MovesKey)), moves, error)) {
        why = "keeps no moves";
        return false;
    }
    // Replaces the whole fresh record, since the saved moves belong to the seed and draw count
    // stored with them.
    _record = std::move(moves);
    return true;
}

void ReplayRecorder::OnMove(const GameRecord::Move& move) {
    if (_recording) _record.moves.push_back(move);
}

std::string ReplayRecorder::OnGameOver() {
    if (!_recording) return {};
    // Lowered at once, so a second call for the same game returns empty text and writes no second
    // file.
    _recording = false;
    _record.finalPoints = HighScoreManager::Instance->GetCurrentPoints();
    _record.finalIntervalPoints = HighScoreManager::Instance->GetIntervalPoints();
    _record.finalBoard = BuildingGenerator::BoardLines();
    // Kept before any file work, so the last game can be watched even with no data folder or after
    // a failed write.
    _last = _record;
    // A game played back is already on file.
    if (ReplayPlayer::Instance->IsActive()) return {};
    const std::string& dataDir = LaunchOptions::Get().dataDir;
    if (dataDir.empty()) {
        Debug::Log("Replay: no data folder, the game is not kept");
        return {};
    }
    std::error_code ec;
    std::filesystem::path folder = FolderIn(dataDir);
    // With the error code this does not throw; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder, ec);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format yields 15 characters and the terminator, well within the buffer.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // With 1200 points the name ends in "-1200.txt"; if that is taken, the loop tries
    // "-1200-2.txt", then "-1200-3.txt".
    std::filesystem::path file =
        folder / (std::string(stamp) + "-" + std::to_string(_record.finalPoints) + ".txt");
    // Two games ending in the same second get their own files.
    for (int i = 2; std::filesystem::exists(file, ec); ++i)
        file = folder / (std::string(stamp) + "-" + std::to_string(_record.finalPoints) + "-" +
                         std::to_string(i) + ".txt");
    std::ofstream out(file, std::ios::binary);
    out << _record.ToText();
    // Closed before the test because closing flushes the buffer; a write that fails only then, as
    // on a full disk, is still noticed.
    out.close();
    if (!out) {
        Debug::LogWarning("Replay: cannot write '" + file.string() + "'");
        return {};
    }
    Debug::Log("Replay: kept the game in '" + file.string() + "'");
    return file.string();
}

}  // namespace hr
