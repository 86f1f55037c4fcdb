// The game-services client: sign-in, reporting to and reading from a named leaderboard, and the
// leaderboard screen. LocalGameServices, the default provider, keeps the scores of the local player
// in the settings store's database and signs in on the frame after it was asked to.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hr {

// One score of the signed-in player as the services hand it back.
struct LeaderboardScore {
    long long value = 0;
};

class GameServices {
public:
    using Handler = std::function<void()>;
    // Called once with the leaderboard's name and the player's score, or none when there is none.
    using ScoreLoadedHandler =
        std::function<void(const std::string& leaderboardName, const LeaderboardScore*)>;

    virtual ~GameServices() = default;

    // The provider in use; the local one unless another was installed.
    static GameServices* Instance();
    // Installs a provider (none restores a fresh local one); returns the one installed.
    static GameServices* SetInstance(std::unique_ptr<GameServices> services);

    virtual bool IsRuntimeInitialized() const = 0;
    virtual void InitializeRuntime() = 0;
    // True once the client is set up and the player signed in.
    virtual bool IsInitialized() const = 0;
    // Starts set-up and sign-in; ends with one of the two sign-in events on the main thread.
    virtual void Initialize() = 0;
    virtual void ReportScore(long long score, const std::string& leaderboardName) = 0;
    virtual void LoadLocalUserScore(const std::string& leaderboardName, ScoreLoadedHandler handler) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardName) = 0;
    // Delivers the results that wait for a later frame. Called once a frame on the main thread.
    virtual void Poll() {}

    // Sign-in events; the id unsubscribes.
    int SubscribeSignInSucceeded(Handler handler);
    int SubscribeSignInFailed(Handler handler);
    void Unsubscribe(int id);

protected:
    void RaiseSignInSucceeded();
    void RaiseSignInFailed();

private:
    void Raise(const std::map<int, Handler>& handlers);
    std::map<int, Handler> _succeeded;
    std::map<int, Handler> _failed;
    int _nextId = 1;
};

class LocalGameServices : public GameServices {
public:
    struct Entry {
        long long value = 0;
        std::string date;  // YYYY-MM-DD of the day the score was reported
    };

    // The local player always signs in, unless this is set or the store holds SignInFailsKey = 1;
    // both let the failure paths run without a network.
    bool signInFails = false;
    static constexpr const char* SignInFailsKey = "GameServicesSignInFails";
    static constexpr const char* PlayerName = "Local Player";

    // The game's screen for ShowLeaderboard; without it the call only logs.
    std::function<void(const std::string& leaderboardName)> showScreen;

    bool IsRuntimeInitialized() const override { return _runtimeReady; }
    void InitializeRuntime() override { _runtimeReady = true; }
    bool IsInitialized() const override { return _runtimeReady && _signedIn; }
    void Initialize() override;
    void ReportScore(long long score, const std::string& leaderboardName) override;
    void LoadLocalUserScore(const std::string& leaderboardName, ScoreLoadedHandler handler) override;
    void ShowLeaderboard(const std::string& leaderboardName) override;
    void Poll() override;

    // The player's records on a leaderboard, best first: each report that beat the previous best.
    std::vector<Entry> TopScores(const std::string& leaderboardName, int count) const;
    // The player's best score, or none.
    bool BestScore(const std::string& leaderboardName, long long& value) const;
    bool HasPendingWork() const { return _signInPending || !_pendingLoads.empty(); }

private:
    bool IsDue() const;
    void Request();

    bool _runtimeReady = false;
    bool _signedIn = false;
    bool _signInPending = false;
    long long _requestFrame = -1;
    struct PendingLoad {
        std::string leaderboardName;
        ScoreLoadedHandler handler;
    };
    std::vector<PendingLoad> _pendingLoads;
    // Scores of a run whose settings store has no file.
    std::map<std::string, std::vector<Entry>> _memory;
};

}  // namespace hr
