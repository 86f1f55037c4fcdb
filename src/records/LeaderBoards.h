// The link between the local high score and the online leaderboard "highscores": sign-in, reporting a
// new best, loading the player's online score for the scoring to compare, and the leaderboard screen.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameServices.h"

namespace hr {

class LeaderBoards : public Component {
public:
    static LeaderBoards* instance;
    static constexpr const char* LeaderBoardName = "highscores";

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SubmitScoreToLeaderBoard(int score);
    void LoadLocalUserScore();
    void ShowLeaderBoardUi();
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();
    void OnLocalUserScoreLoaded(const std::string& leaderBoardName, const LeaderboardScore* score);

    // The services carry 64-bit scores, the scoring 32-bit ones: out-of-range values saturate.
    static int ClampScore(long long value);

private:
    void Message(const std::string& text) const;
    int _succeededId = 0;
    int _failedId = 0;
};

}  // namespace hr
