// The player's moves on the board, shared by the pointer, the keyboard and the replays: placing the
// front piece, bombing a building and throwing a bomb away on an empty field. Every move passes
// through here, so the replay recorder hears each one once.
#pragma once
#include <string>

#include "records/GameRecord.h"

namespace hr {

class BlockLogic;
class GroundField;

class BoardMoves {
public:
    // A release on an empty field: builds (or, with double tap, only preselects) and starts the solver.
    static void Place(GroundField* field);
    static void Bomb(BlockLogic* block);
    static void ThrowBombAway(GroundField* field);
    // A recorded move; false with the reason when the board does not allow it right now.
    static bool Play(const GameRecord::Move& move, std::string& why);

private:
    static void DiscardFrontPiece();
};

}  // namespace hr
