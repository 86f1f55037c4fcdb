// Keeps every finished game as a replay file in <data-dir>/replays/: notes where the random source
// stood when the board was set up, hears every move, and writes the record with the game's end at
// game over. The last record stays at hand for the game-over screen's WATCH.
#pragma once
#include <optional>
#include <string>

#include "platform/Component.h"
#include "records/GameRecord.h"

namespace hr {

class ReplayRecorder : public Component {
public:
    static ReplayRecorder* Instance;

    void Awake() override;
    void OnDestroy() override;

    // The production line's set-up of a standard or daily game, before its first draw and after it.
    void BeforeSetUp();
    void AfterSetUp(bool restoredSavedGame);
    void OnMove(const GameRecord::Move& move);
    // Undo: the moves after the first `count` did not happen.
    void TruncateMoves(size_t count) {
        if (_record.moves.size() > count) _record.moves.resize(count);
    }
    // With the saved game: the random source's position, the preset order and position, a pending bomb
    // and the moves so far (keys of their own, beside the saved game's). Captured apart from the write
    // so a save made in mid-move can keep the continuation of the board at rest before it.
    struct Continuation {
        std::string random, presetOrder, moves;
        int presetCursor = 0;
        bool bombPending = false;
    };
    std::optional<Continuation> CaptureContinuation() const;
    static void SaveContinuation(const Continuation& c);
    // Game over: completes the record with the end and writes it; returns the file, or empty text.
    std::string OnGameOver();

    const GameRecord& Current() const { return _record; }
    bool IsRecording() const { return _recording; }
    // The last finished game, for WATCH.
    const std::optional<GameRecord>& LastRecord() const { return _last; }

    // The folder of the replays in a data folder.
    static std::string FolderIn(const std::string& dataDir);

    static constexpr const char* RandomKey = "SavedRandom";
    static constexpr const char* PresetOrderKey = "SavedPresetOrder";
    static constexpr const char* PresetCursorKey = "SavedPresetCursor";
    static constexpr const char* BombPendingKey = "SavedBombPending";
    static constexpr const char* MovesKey = "SavedReplay";

private:
    // False when the saved game has no continuation (or a damaged one).
    bool RestoreContinuation(std::string& why);
    GameRecord _record;
    bool _recording = false;
    std::optional<GameRecord> _last;
};

}  // namespace hr
