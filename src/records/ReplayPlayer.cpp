// Replay playback: set-up from the record, one move per rest, the end compared with the record.
#include "records/ReplayPlayer.h"

#include "gui/GameState.h"
#include "input/BoardMoves.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "production/BuildingGenerator.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/ReplayRecorder.h"

namespace hr {

// Drives a replay as a small state machine, stepped once a frame by Update. Begin stores the
// record and enters Preparing, where Update starts one new game and waits for its board; the
// set-up meanwhile fetches the record and reports the preset it used. In Playing, each time the
// board is at rest, one move goes to BoardMoves, and after the last one the result is compared
// with the record. Every ending passes through Stop, which returns to Idle and keeps the outcome
// and message.
ReplayPlayer* ReplayPlayer::Instance = nullptr;

namespace {
struct Pending {
    std::optional<GameRecord> record;
    bool watched = false;
};
// Held in a function's static, so a record can be handed over before the component exists; Awake
// collects it.
Pending& ThePending() {
    static Pending p;
    return p;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : " ") + l;
    return s.empty() ? "(empty)" : s;
}
}  // namespace

void ReplayPlayer::SetPending(GameRecord record, bool watched) {
    ThePending().record = std::move(record);
    ThePending().watched = watched;
}

void ReplayPlayer::Awake() {
    Instance = this;
    if (ThePending().record) {
        Begin(*ThePending().record, ThePending().watched, true);
        // Begin has taken its own copy, so the pending one can go; a component woken later does
        // not play it again.
        ThePending().record.reset();
    }
}

void ReplayPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Starts no game itself: it only resets the run, and Update starts the game once everything else
// is at rest. The record is copied because the caller's may be cleared or replaced while the
// replay runs.
void ReplayPlayer::Begin(const GameRecord& record, bool watched, bool standalone) {
    _record = record;
    _standalone = standalone;
    _state = State::Preparing;
    _watched = watched;
    _started = false;
    _next = 0;
    _restTime = 0.0f;
    _busyTime = 0.0f;
    _outcome = Outcome::None;
    _message.clear();
}

void ReplayPlayer::Watch(const GameRecord& record) {
    Debug::Log("Replay: watching the last game again (" + std::to_string(record.moves.size()) + " moves)");
    Begin(record, true, false);
}

const GameRecord* ReplayPlayer::SetUpRecord() const {
    // Points into this component's own record, so the caller must not keep it past the set-up;
    // outside Preparing the set-up gets null and proceeds as a normal game.
    return _state == State::Preparing && _record ? &*_record : nullptr;
}

void ReplayPlayer::OnSetUp(const std::string& presetName, const std::string& presetHash) {
    // A matching hash passes silently. With another preset file the same seed could yield other
    // pieces, so a mismatch ends the replay before its first move.
    if (_state != State::Preparing || !_record || presetHash == _record->presetHash) return;
    Stop(Outcome::Refused, "the preset file '" + presetName +
                               "' is not the one the game was played with (hash " + presetHash +
                               ", recorded " + _record->presetHash + ")");
}

// The record is kept, but Idle makes Update and OnSessionClosed ignore it. A timeout is logged
// with the same prefix as a refusal; only the outcome tells them apart.
void ReplayPlayer::Stop(Outcome outcome, const std::string& message) {
    _state = State::Idle;
    _outcome = outcome;
    _message = message;
    if (outcome == Outcome::Matched)
        Debug::Log("Replay: " + message);
    else
        Debug::LogError("Replay refused: " + message);
}

void ReplayPlayer::Update(float dt) {
    if (_state == State::Idle || !_record) return;
    // The next move is this component's doing: the window must not wait for input meanwhile.
    scene().RequestFrame(Scene::Motion::Active);
    GameState* state = GameState::Instance;
    // Everything but this replay itself at rest.
    bool settled = true;
    // The replay's own entry does not count: waiting for it too would mean waiting for itself.
    for (const std::string& name : ScriptHooks::Unsettled()) settled = settled && name == SettleName;
    if (_state == State::Preparing) {
        if (!state || !state->hasFinishedInitialSetup || !settled) return;
        // Preparing is passed through twice: the first settled frame starts the game, and later
        // ones wait here until it is set up, at rest and not paused.
        if (_started) {
            // The set-up kept the record until the new board stood and the session opened.
            if (!state->Pause) _state = State::Playing;
            return;
        }
        // Set before the game is started, so the following frames wait for that game instead of
        // starting another.
        _started = true;
        if (_record->dailyDate.empty()) {
            state->StartNewGame();
        } else if (!DailyCity::IsValidDate(_record->dailyDate)) {
            Stop(Outcome::Refused, "the daily date '" + _record->dailyDate + "' is not a day");
        } else {
            state->StartDailyGame(_record->dailyDate);
        }
        return;
    }
    if (!settled) {
        _restTime = 0.0f;
        // Only an unbroken stretch of unrest adds up; any settled frame clears it, so the limit
        // holds for each move and not for the whole replay.
        _busyTime += dt;
        if (_busyTime > SettleLimit)
            Stop(Outcome::TimedOut, "the board did not come to rest within " +
                                        std::to_string(static_cast<int>(SettleLimit)) + " s after move " +
                                        std::to_string(_next));
        return;
    }
    _busyTime = 0.0f;
    // Rest time is added only for a watched replay; an unwatched one moves at the first settled
    // frame. With frames of 0.1 s, the 0.45 s pause ends on the fifth.
    if (_watched && (_restTime += dt) < (_next == 0 ? WatchOpeningPause : WatchPause)) return;
    _restTime = 0.0f;
    // With 3 moves, _next runs from 0 to 3 and the comparison comes at 3, once the last move has
    // settled. It stands before the pause test, so a paused game is still compared.
    if (_next >= _record->moves.size()) return CheckEnd();
    // The pause screen stops the replay as it stops the player.
    if (state && state->Pause) return;
    const GameRecord::Move& move = _record->moves[_next];
    std::string why;
    // A refused move leaves _next where it was; the message counts from 1, so index 0 is reported
    // as move 1.
    if (!BoardMoves::Play(move, why))
        return Stop(Outcome::Refused, "move " + std::to_string(_next + 1) + " (" +
                                          GameRecord::MoveLine(move) + ") is not allowed: " + why);
    ++_next;
}

void ReplayPlayer::OnSessionClosed() {
    // Once all moves are made, a closing session is no early end: the state stays Playing and
    // Update still does the comparison.
    if (_state != State::Playing || !_record || _next >= _record->moves.size()) return;
    Stop(Outcome::Refused, "the game was left after move " + std::to_string(_next));
}

void ReplayPlayer::CheckEnd() {
    int points = HighScoreManager::Instance->GetCurrentPoints();
    int interval = HighScoreManager::Instance->GetIntervalPoints();
    std::vector<std::string> board = BuildingGenerator::BoardLines();
    // Points are compared before the board, and only the first difference is reported. Both must
    // match exactly.
    if (points != _record->finalPoints || interval != _record->finalIntervalPoints)
        return Stop(Outcome::Refused, "the game ends with points " + std::to_string(points) + " " +
                                          std::to_string(interval) + ", the record says " +
                                          std::to_string(_record->finalPoints) + " " +
                                          std::to_string(_record->finalIntervalPoints));
    if (board != _record->finalBoard)
        return Stop(Outcome::Refused, "the game ends with the board " + Joined(board) + ", the record says " +
                                          Joined(_record->finalBoard));
    Stop(Outcome::Matched,
         "the game ends as recorded after " + std::to_string(_record->moves.size()) + " moves");
}

}  // namespace hr
