// Scoring: height points, the running and interval points, the stored high score and its displays.
#include "records/HighScoreManager.h"

#include <algorithm>
#include <climits>

#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ScoreBillboard.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "records/DailyCity.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/UndoManager.h"
#include "rules/Decisions.h"

namespace hr {

HighScoreManager* HighScoreManager::Instance = nullptr;

HR_EDITOR_VALUES(HighScoreManager) {
    v.Enum("heightPointMode", &HighScoreManager::heightPointMode, {"Linear", "List"},
           "how a grown block's height is turned into points");
}

namespace {
constexpr const char* HighScoreKey = "HighScore";
}

void HighScoreManager::Awake() {
    Instance = this;
    _currentPoints = 0;
    _intervalPoints = 0;
    _highScore = 0;
    LoadHighScoreData();
    RefreshHighScoreDisplay();
}

void HighScoreManager::Start() {
    LeaderBoards::instance->LoadLocalUserScore();
    // The saved game's points are taken back once every component exists. The production line starts
    // after this manager (it is created later) and zeroes them again if it drops the saved game.
    if (PersistenceManager::Instance->HasValidSavedGame()) RestoreSavedPoints();
    RefreshCurrentPointsDisplay();
    // The screens hand over their score fields after this manager was created.
    RefreshHighScoreDisplay();
}

void HighScoreManager::RestoreSavedPoints() {
    SettingsStore* store = SettingsStore::Instance();
    SetSavedPoints(store->GetInt(SavedCurrentPointsKey), store->GetInt(SavedIntervalPointsKey));
}

void HighScoreManager::SetSavedPoints(int current, int interval) {
    // A running score is never negative and no game comes near a billion; saved points outside that
    // are damaged, not a debt or a record.
    auto plausible = [](int points) { return points >= 0 && points <= MaxSavedPoints; };
    if (!plausible(current) || !plausible(interval)) {
        Debug::LogWarning("HighScoreManager: saved points " + std::to_string(current) + " " +
                          std::to_string(interval) + " are outside 0 to " + std::to_string(MaxSavedPoints) +
                          "; the game continues from 0.");
        if (!plausible(current)) current = 0;
        if (!plausible(interval)) interval = 0;
    }
    _currentPoints = current;
    _intervalPoints = interval;
    RefreshCurrentPointsDisplay();
}

void HighScoreManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int HighScoreManager::GetHeightPoints(int height) const {
    return rules::HeightPoints(heightPointMode, heightPoints, height);
}

bool HighScoreManager::CheckIntervalPointsReached(int points) {
    if (_intervalPoints < points) return false;
    _intervalPoints -= points;
    return true;
}

ScoreBillboard* HighScoreManager::CreateScoreBillboard(const glm::vec3& position) {
    if (!scoreBillboardTemplate) return nullptr;
    GameObject* root = scene().Instantiate(scoreBillboardTemplate, position);
    if (!root) return nullptr;
    ScoreBillboard* billboard = root->GetComponentInChildren<ScoreBillboard>(true);
    // A template without the billboard component would leave an object nobody removes.
    if (!billboard) scene().Destroy(root);
    return billboard;
}

void HighScoreManager::ShowBuildingScore(const glm::vec3& position, int blockCount,
                                         const std::array<int, 4>& scores, int bonus, int sum) {
    PlayStatistics::Instance->OnMerge();
    ScoreBillboard* billboard = CreateScoreBillboard(position);
    if (!billboard) {
        SetYourCurrentPoints(sum);
        return;
    }
    billboard->SetScores(blockCount, scores[0], scores[1], scores[2], scores[3], bonus, sum);
    billboard->LaunchAnimation();
}

namespace {
// Scores stop at the 32-bit limit instead of wrapping round to a negative score.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
}  // namespace

void HighScoreManager::SetYourCurrentPoints(int points) {
    _currentPoints = SaturatingAdd(_currentPoints, points);
    _intervalPoints = SaturatingAdd(_intervalPoints, points);
    RefreshCurrentPointsDisplay();
    JuiceManager::Instance->OnScoreGain(_currentPoints);
}

void HighScoreManager::ResetYourCurrentPoints() {
    _currentPoints = 0;
    _intervalPoints = 0;
    RefreshCurrentPointsDisplay();
}

void HighScoreManager::UpdateHighScoreData() {
    if (_currentPoints > _highScore) {
        _highScore = _currentPoints;
        SaveHighScoreData();
        LeaderBoards::instance->SubmitScoreToLeaderBoard(_highScore);
    }
    RefreshHighScoreDisplay();
    // Game over: the ended game's drop and a new best reach the disk now, so a kill right after the
    // game ended cannot bring that game back.
    SettingsStore::Instance()->Flush();
}

void HighScoreManager::OnOnlineHighScoreLoaded(int onlineScore) {
    if (_highScore < onlineScore) {
        _highScore = onlineScore;
        SaveHighScoreData();
        RefreshHighScoreDisplay();
    } else if (onlineScore < _highScore) {
        LeaderBoards::instance->SubmitScoreToLeaderBoard(_highScore);
    }
}

std::string HighScoreManager::CurrentPointsText(int points) {
    return points <= 0 ? std::string("00000") : std::to_string(points);
}

void HighScoreManager::RefreshCurrentPointsDisplay() {
    std::string text = CurrentPointsText(_currentPoints);
    for (const Ref<UiText>& field : currentScoreBoards)
        if (UiText* t = field.Get()) t->text = text;
}

int HighScoreManager::ShownBest() const {
    // Awake shows the best before the game flow is built: no daily city yet.
    if (GameState::Instance && GameState::Instance->Daily)
        return static_cast<int>(DailyCity::Instance->BestOf(DailyCity::Instance->Date()));
    return _highScore;
}

bool HighScoreManager::CountsForAnyBest() const {
    return !UndoManager::Instance->WasUsed() && !ReplayPlayer::Instance->IsActive();
}

bool HighScoreManager::CountsForHighScore() const {
    return !GameState::Instance->Daily && CountsForAnyBest();
}

bool HighScoreManager::IsNewBest() const {
    return CountsForAnyBest() && _currentPoints > ShownBest();
}

void HighScoreManager::Update(float) {
    // A daily city begins, ends and sets the day's best without telling this manager.
    if (ShownBest() != _shownBest) RefreshHighScoreDisplay();
}

void HighScoreManager::RefreshHighScoreDisplay() {
    _shownBest = ShownBest();
    std::string text = std::to_string(_shownBest);
    for (const Ref<UiText>& field : highScoreBoards)
        if (UiText* t = field.Get()) t->text = text;
}

void HighScoreManager::LoadHighScoreData() {
    _highScore = SettingsStore::Instance()->GetInt(HighScoreKey);
    // No game scores below zero: a negative best is damaged data, and keeping it would let an empty
    // game "beat" it and report 0 to the leaderboard.
    if (_highScore < 0) {
        Debug::LogWarning("HighScoreManager: stored high score " + std::to_string(_highScore) +
                          " is negative; starting from 0.");
        _highScore = 0;
    }
    Debug::Log("Loaded local highscore: " + std::to_string(_highScore));
}

void HighScoreManager::SaveHighScoreData() {
    SettingsStore::Instance()->SetInt(HighScoreKey, _highScore);
    Debug::Log("Saved local highscore: " + std::to_string(_highScore));
}

}  // namespace hr
