// Plays a game record back in the running game: sets the board up from the record's seed, makes its
// moves one by one once the board has come to rest, and checks that the game ends where the record
// says. Serves `highrise --replay FILE` (headless or in the window) and the game-over screen's WATCH.
#pragma once
#include <optional>
#include <string>

#include "platform/Component.h"
#include "records/GameRecord.h"

namespace hr {

class ReplayPlayer : public Component {
public:
    static ReplayPlayer* Instance;

    enum class Outcome { None, Matched, Refused, TimedOut };

    // Seconds between two moves when the replay is watched.
    static constexpr float WatchPause = 0.45f;
    // ... and before the first, so a watcher sees the game's opening board before it fills.
    static constexpr float WatchOpeningPause = 1.5f;
    // A move whose board does not come to rest within this many seconds stops the replay.
    static constexpr float SettleLimit = 600.0f;
    // Its check among the script's settle checks: a replay running is not at rest.
    static constexpr const char* SettleName = "replay";

    // The record to play as soon as the scene is ready (--replay); `watched` paces the moves.
    static void SetPending(GameRecord record, bool watched);

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // WATCH: plays the record again from a fresh board.
    void Watch(const GameRecord& record);
    // The record while its board is being set up, else none.
    const GameRecord* SetUpRecord() const;
    // The production line's set-up under a replay: the preset file must be the recorded one.
    void OnSetUp(const std::string& presetName, const std::string& presetHash);
    // The game session closed (quit, replay, game over): a replay with moves left stops there.
    void OnSessionClosed();
    bool IsActive() const { return _state != State::Idle; }
    // WATCH inside a game whose records already count it (not a --replay run on a store of its own).
    bool IsWatching() const { return IsActive() && !_standalone; }
    Outcome GetOutcome() const { return _outcome; }
    const std::string& Message() const { return _message; }

private:
    enum class State { Idle, Preparing, Playing };
    void Begin(const GameRecord& record, bool watched, bool standalone);
    void Stop(Outcome outcome, const std::string& message);
    void CheckEnd();

    std::optional<GameRecord> _record;
    State _state = State::Idle;
    bool _watched = false;
    bool _standalone = false;
    bool _started = false;
    size_t _next = 0;
    float _restTime = 0.0f;
    float _busyTime = 0.0f;
    Outcome _outcome = Outcome::None;
    std::string _message;
};

}  // namespace hr
