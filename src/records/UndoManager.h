// One step back after each move (an option, never in the daily city): before a move it notes what the
// next moves depend on, the board, the line with the preset order and position, a pending bomb, the
// points and the random source's position, and UNDO brings all of it back. A game that used undo is
// marked: it sets no high score and reaches no leaderboard.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "production/BuildingPreset.h"

namespace hr {

class GameObject;

class UndoManager : public Component {
public:
    static UndoManager* Instance;

    Ref<GameObject> undoButton;  // shown while undo is offered

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // A move may be about to be made: notes the state before it.
    void BeforeMove();
    // The move was made: the note becomes the step back.
    void OnMoveMade();
    // A new board was set up: nothing to undo, and the new game has not used undo.
    void OnNewGame();
    // Whether UNDO would work now.
    bool IsOffered() const;
    void Undo();
    bool IsRestoring() const { return _restoring; }
    bool WasUsed() const { return _used; }

private:
    struct Snapshot {
        std::vector<BuildingPreset> board;  // placed lines
        std::vector<BuildingPreset> line;   // front first
        std::vector<BuildingPreset> sequence;
        int cursor = 0;
        bool doCreateBomb = false;
        int points = 0, intervalPoints = 0;
        std::uint64_t seed = 0, draws = 0;
        size_t recordedMoves = 0;
    };
    bool Allowed() const;
    void FinishRestore();

    std::optional<Snapshot> _snapshot;
    std::optional<Snapshot> _candidate;
    bool _restoring = false;
    bool _used = false;
};

}  // namespace hr
