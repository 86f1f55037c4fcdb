// The running score, the points collected toward the next smart bomb and the device's high score,
// with the text fields that show them and the score billboards raised over growing buildings.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "rules/Decisions.h"

namespace hr {

class ScoreBillboard;

class HighScoreManager : public Component {
public:
    static HighScoreManager* Instance;

    static constexpr int BasicBlockPoints = rules::BasicBlockPoints;
    static constexpr int WindowMultiply = rules::WindowMultiply;
    // Saved points above this are refused as damaged.
    static constexpr int MaxSavedPoints = 1000000000;

    HeightPointMode heightPointMode = HeightPointMode::List;
    std::vector<int> heightPoints;  // points per building height in List mode; entry 0 unused
    Template scoreBillboardTemplate;
    std::vector<Ref<UiText>> highScoreBoards;
    std::vector<Ref<UiText>> currentScoreBoards;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    int GetHeightPoints(int height) const;
    // Spends `points` of the interval points when that many have been collected.
    bool CheckIntervalPointsReached(int points);
    // None when the scene gives no billboard template.
    ScoreBillboard* CreateScoreBillboard(const glm::vec3& position);
    // A building's booking of one round: a billboard at `position` that shows it and adds `sum`
    // to the running score (directly, when the scene has no billboard).
    void ShowBuildingScore(const glm::vec3& position, int blockCount, const std::array<int, 4>& scores,
                           int bonus, int sum);
    void SetYourCurrentPoints(int points);
    void ResetYourCurrentPoints();
    // A restored game's points (negative ones read as 0).
    void SetSavedPoints(int current, int interval);
    void UpdateHighScoreData();
    void OnOnlineHighScoreLoaded(int onlineScore);

    int GetCurrentPoints() const { return _currentPoints; }
    int GetIntervalPoints() const { return _intervalPoints; }
    int GetHighScore() const { return _highScore; }
    // The best the score fields show and a game has to beat: a daily city's is that day's own.
    int ShownBest() const;
    // The running game may set a best at all: not once undo was used in it, nor while it is played back
    // (watched or from --replay).
    bool CountsForAnyBest() const;
    // It may set the high score and reach the leaderboard: a daily city keeps its own best per day.
    bool CountsForHighScore() const;
    // The running score beats the best shown, in a game that may set it (checked before
    // UpdateHighScoreData stores it).
    bool IsNewBest() const;

    void RefreshCurrentPointsDisplay();
    void RefreshHighScoreDisplay();
    // Text of the running-score fields for a score.
    static std::string CurrentPointsText(int points);

    // Where the saved running game keeps its points.
    static constexpr const char* SavedCurrentPointsKey = "CurrentPoints";
    static constexpr const char* SavedIntervalPointsKey = "IntervalPoints";

private:
    void LoadHighScoreData();
    void SaveHighScoreData();
    void RestoreSavedPoints();

    int _currentPoints = 0;
    int _intervalPoints = 0;
    int _highScore = 0;
    int _shownBest = -1;
};

}  // namespace hr
