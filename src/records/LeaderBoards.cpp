// Leaderboard link: every operation first asks the services whether the player is signed in and does
// nothing but log when not; a failed sign-in is retried only from the leaderboard button.
#include "records/LeaderBoards.h"

#include <climits>

#include "debug/DebugManager.h"
#include "platform/Log.h"
#include "records/HighScoreManager.h"

namespace hr {

// Links the local high score with the online one in both directions. A successful sign-in loads
// the player's online score, which is clamped and given to HighScoreManager; that keeps the higher
// of the two and submits its own when it leads. Requests made before sign-in are dropped rather
// than queued, and answers arrive through callbacks while Update polls the services.
LeaderBoards* LeaderBoards::instance = nullptr;

void LeaderBoards::Awake() {
    instance = this;
    GameServices* services = GameServices::Instance();
    if (!services->IsRuntimeInitialized()) {
        Debug::Log("Leaderboards: init game services runtime");
        services->InitializeRuntime();
    }
}

void LeaderBoards::Start() {
    if (!GameServices::Instance()->IsInitialized()) {
        Debug::Log("Leaderboards: init game service");
        Message("Init game services.");
        GameServices::Instance()->Initialize();
    }
}

void LeaderBoards::Update(float) {
    // The services answer on the main thread, between frames of the game.
    GameServices::Instance()->Poll();
}

void LeaderBoards::OnEnable() {
    GameServices* services = GameServices::Instance();
    // The callbacks hold a Ref and test it, so an answer that comes after this component is gone
    // does nothing.
    Ref<LeaderBoards> self(this);
    _succeededId = services->SubscribeSignInSucceeded([self] {
        if (self) self->OnUserLoginSucceeded();
    });
    _failedId = services->SubscribeSignInFailed([self] {
        if (self) self->OnUserLoginFailed();
    });
}

void LeaderBoards::OnDisable() {
    GameServices* services = GameServices::Instance();
    services->Unsubscribe(_succeededId);
    services->Unsubscribe(_failedId);
    // Zero marks no subscription, which keeps OnDestroy from unsubscribing a second time.
    _succeededId = _failedId = 0;
}

void LeaderBoards::OnDestroy() {
    if (_succeededId || _failedId) OnDisable();
    // Cleared only while it still points here, so a newer instance that has registered itself
    // stays reachable.
    if (instance == this) instance = nullptr;
}

void LeaderBoards::Message(const std::string& text) const {
    DebugManager::Instance->Message(text);
}

// Compares in 64 bits before narrowing: 3000000000 becomes 2147483647, where a plain cast would
// typically wrap to a negative score.
int LeaderBoards::ClampScore(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void LeaderBoards::OnUserLoginSucceeded() {
    Debug::Log("Leaderboards: user logged in.");
    Message("User logged in.");
    // The load HighScoreManager asks for in its Start does nothing if sign-in is still pending, so
    // the score is fetched here once it succeeds.
    LoadLocalUserScore();
}

void LeaderBoards::OnUserLoginFailed() {
    Debug::Log("Leaderboards: user login failed.");
    Message("User login failed.");
}

void LeaderBoards::SubmitScoreToLeaderBoard(int score) {
    GameServices* services = GameServices::Instance();
    // A score dropped here is not lost for good: when a lower online score is loaded later,
    // HighScoreManager submits its best again.
    if (!services->IsInitialized()) {
        Debug::Log("Leaderboards: submitting service not initialized");
        return;
    }
    Debug::Log("Leaderboards: submitting score ...");
    Message("Submitting score " + std::to_string(score));
    services->ReportScore(score, LeaderBoardName);
}

void LeaderBoards::LoadLocalUserScore() {
    GameServices* services = GameServices::Instance();
    if (!services->IsInitialized()) {
        Debug::Log("Leaderboards: loading service not initialized");
        Debug::Log("Game services not initialized.");
        return;
    }
    Debug::Log("Leaderboards: loading score ...");
    Ref<LeaderBoards> self(this);
    services->LoadLocalUserScore(LeaderBoardName,
                                 [self](const std::string& name, const LeaderboardScore* score) {
                                     if (self) self->OnLocalUserScoreLoaded(name, score);
                                 });
}

void LeaderBoards::OnLocalUserScoreLoaded(const std::string& leaderBoardName, const LeaderboardScore* score) {
    // A null score leaves nothing to compare, so the local best stays untouched.
    if (!score) {
        Debug::Log("Leaderboards: no score reported to " + leaderBoardName);
        return;
    }
    // Only the comparison uses the clamped score; the log and message show the full 64-bit value.
    HighScoreManager::Instance->OnOnlineHighScoreLoaded(ClampScore(score->value));
    Debug::Log("Leaderboards: your score is: " + std::to_string(score->value));
    Message("Downloaded score " + std::to_string(score->value));
}

void LeaderBoards::ShowLeaderBoardUi() {
    GameServices* services = GameServices::Instance();
    if (services->IsInitialized()) {
        Debug::Log("Leaderboards: showing UI ...");
        services->ShowLeaderboard(LeaderBoardName);
        return;
    }
    Debug::Log("Leaderboards: retry init Game Service");
    Message("User login retry.");
    // This press only starts the sign-in again. Success loads the score but does not open the
    // leaderboard, which takes another press.
    services->Initialize();
}

}  // namespace hr
