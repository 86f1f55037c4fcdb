// Statistics kept across runs.
#include "records/PlayStatistics.h"

#include <algorithm>
#include <chrono>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "gui/GameState.h"
#include "records/DailyCity.h"
#include "records/ReplayPlayer.h"

namespace hr {

PlayStatistics* PlayStatistics::Instance = nullptr;

namespace {
constexpr const char* kGames = "games_played";
constexpr const char* kBest = "best_score";
constexpr const char* kTotal = "total_score";
constexpr const char* kTallest = "tallest_building";
constexpr const char* kMerges = "merges";
constexpr const char* kBombs = "bombs_used";
constexpr const char* kSeconds = "seconds_played";
}  // namespace

void PlayStatistics::Awake() {
    Instance = this;
    _rows = StoreTable(TableName).Load();
}

void PlayStatistics::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool PlayStatistics::Counts() const {
    return !ReplayPlayer::Instance->IsActive();
}

void PlayStatistics::Add(const std::string& name, long long amount) {
    if (Counts()) _rows[name] += amount;
}

long long PlayStatistics::Get(const std::string& name) const {
    auto it = _rows.find(name);
    return it == _rows.end() ? 0 : it->second;
}

void PlayStatistics::Update(float) {
    using Seconds = std::chrono::duration<double>;
    double now = clock ? clock() : Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    double gap = _lastFrame < 0.0 ? 0.0 : std::clamp(now - _lastFrame, 0.0, MaxCountedGap);
    _lastFrame = now;
    GameState* state = GameState::Instance;
    // Time in an open game that is not paused; a game played back is not play.
    if (state->Pause || !state->HasGameStateToPersist() || !Counts()) return;
    _unsavedSeconds += gap;
    if (_unsavedSeconds >= 1.0) {
        long long whole = static_cast<long long>(_unsavedSeconds);
        _rows[kSeconds] += whole;
        _unsavedSeconds -= static_cast<double>(whole);
    }
}

void PlayStatistics::OnMerge() {
    Add(kMerges, 1);
}

void PlayStatistics::OnBombUsed() {
    Add(kBombs, 1);
}

void PlayStatistics::OnBoardHeight(int height) {
    if (Counts() && height > Get(kTallest)) _rows[kTallest] = height;
}

void PlayStatistics::OnGameFinished(int points) {
    if (!Counts()) return;
    // The last move's growth is only seen here: the board as the game ended.
    for (GroundField* field : GridManager::Instance->GetGroundFields())
        if (field) OnBoardHeight(field->GetBuildingHeight());
    _rows[kGames] += 1;
    _rows[kTotal] += points;
    _rows[kBest] = std::max<long long>(Get(kBest), points);
    Save();
}

void PlayStatistics::Save() {
    StoreTable(TableName).Save(_rows);
}

void PlayStatistics::OnApplicationPause(bool pauseStatus) {
    // The time in the background is no play.
    _lastFrame = -1.0;
    if (pauseStatus) Save();
}

void PlayStatistics::OnApplicationQuit() {
    Save();
}

std::string PlayStatistics::TimeText(long long seconds) {
    long long hours = seconds / 3600, minutes = seconds / 60 % 60;
    if (hours > 0) return std::to_string(hours) + " H " + std::to_string(minutes) + " MIN";
    return std::to_string(minutes) + " MIN " + std::to_string(seconds % 60) + " S";
}

std::vector<std::pair<std::string, std::string>> PlayStatistics::Lines() const {
    long long games = Get(kGames);
    long long mean = games > 0 ? Get(kTotal) / games : 0;
    int streak = DailyCity::Instance->Streak();
    return {{"GAMES PLAYED", std::to_string(games)},
            {"BEST SCORE", std::to_string(Get(kBest))},
            {"MEAN SCORE", std::to_string(mean)},
            {"TALLEST BUILDING", std::to_string(Get(kTallest))},
            {"MERGES", std::to_string(Get(kMerges))},
            {"BOMBS USED", std::to_string(Get(kBombs))},
            {"DAILY STREAK", std::to_string(streak) + (streak == 1 ? " DAY" : " DAYS")},
            {"TIME PLAYED", TimeText(Get(kSeconds))}};
}

}  // namespace hr
