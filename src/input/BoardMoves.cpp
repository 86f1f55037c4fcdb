// The three moves and their replay by field coordinates.
#include "input/BoardMoves.h"

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "production/BuildingGenerator.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"
#include "solver/SolverServer.h"

namespace hr {
namespace {

bool BombOnOffer() {
    return SolverServer::Instance->DoSmartBomb;
}

// Announces a move to undo, replay and statistics. Recorded coordinates count from 1, so Row 0,
// Column 4 is stored as 1, 5 and Play subtracts 1 again. A null field skips only the recording;
// the undo notice and the height samples still happen.
void Heard(GameRecord::Move::Kind kind, const GroundField* field) {
    UndoManager::Instance->OnMoveMade();
    if (field) ReplayRecorder::Instance->OnMove({kind, field->Row + 1, field->Column + 1});
    // The board as the move finds it: a building bombed now was standing until now.
    for (GroundField* f : GridManager::Instance->GetGroundFields())
        if (f) PlayStatistics::Instance->OnBoardHeight(f->GetBuildingHeight());
}

// The walk starts at the node itself, so a node counts as below itself.
bool Below(const GameObject* node, const GameObject* ancestor) {
    for (; node; node = node->GetParent())
        if (node == ancestor) return true;
    return false;
}

// Searches the fields for one whose base contains the block; null when none does. The block must
// still hang under its base, so call this before bombing it.
GroundField* FieldOfBlock(const BlockLogic* block) {
    for (GroundField* field : GridManager::Instance->GetGroundFields())
        if (BaseLogic* base = field ? field->GetBase() : nullptr)
            if (Below(block->gameObject(), base->gameObject())) return field;
    return nullptr;
}

}  // namespace

// Has to run ahead of the change to the board; afterwards the remembered board would already
// contain the move.
void Before() {
    UndoManager::Instance->BeforeMove();
    // A pause while the move resolves saves the game as it was just before it.
    PersistenceManager::Instance->RememberBoardAtRest();
}

void BoardMoves::Place(GroundField* field) {
    // Building on a field that already holds one would destroy that building.
    if (!field || field->HasBuilding()) return;
    Before();
    // On false no move counts as made: nothing is recorded and the solver is not started.
    if (!field->Build()) return;
    Heard(GameRecord::Move::Kind::Place, field);
    SolverServer::Instance->StartSolving();
}

void BoardMoves::Bomb(BlockLogic* block) {
    if (!block) return;
    Before();
    // Comes before the block is bombed, so its field can still be found and the heights include
    // the building that is about to be hit.
    Heard(GameRecord::Move::Kind::Bomb, FieldOfBlock(block));
    PlayStatistics::Instance->OnBombUsed();
    block->Bomb();
    SolverServer::Instance->ConsumeSmartBomb();
    DiscardFrontPiece();
}

// Recorded with the same kind as a hit on a building; on playback, Play tells the two apart by
// whether the field has a base.
void BoardMoves::ThrowBombAway(GroundField* field) {
    Before();
    Heard(GameRecord::Move::Kind::Bomb, field);
    SolverServer::Instance->ConsumeSmartBomb();
    DiscardFrontPiece();
}

void BoardMoves::DiscardFrontPiece() {
    if (GameObject* piece = BuildingGenerator::Instance->GetNextItem())
        BuildingGenerator::Instance->scene().Destroy(piece);
}

// Fills why only when it returns false. Every refusal except a failed BuildNow comes ahead of
// Before, so a refused move normally leaves the undo state untouched.
bool BoardMoves::Play(const GameRecord::Move& move, std::string& why) {
    GroundField* field = GridManager::Instance->GetGroundField(move.row - 1, move.column - 1);
    std::string where = " at row " + std::to_string(move.row) + ", column " + std::to_string(move.column);
    if (!field || !field->IsFieldActive()) {
        why = "no active field" + where;
        return false;
    }
    if (SolverServer::Instance->IsSolving()) {
        why = "the board is still solving the move before";
        return false;
    }
    if (move.kind == GameRecord::Move::Kind::Place) {
        if (BombOnOffer()) {
            why = "a smart bomb is on offer, so no piece can be placed" + where;
            return false;
        }
        if (field->HasBuilding()) {
            why = "the field" + where + " already holds a building";
            return false;
        }
        Before();
        if (!field->BuildNow()) {
            why = "the production line offered no piece";
            return false;
        }
        Heard(move.kind, field);
        SolverServer::Instance->StartSolving();
        return true;
    }
    if (!BombOnOffer()) {
        why = "no smart bomb is on offer" + where;
        return false;
    }
    BaseLogic* base = field->GetBase();
    if (!base) {
        ThrowBombAway(field);
        return true;
    }
    std::vector<BlockLogic*> blocks = base->gameObject()->GetComponentsInChildren<BlockLogic>();
    if (blocks.empty()) {
        why = "the building" + where + " has no block to bomb";
        return false;
    }
    // A recorded move names a field but no block, so the first block found stands for the whole
    // building.
    Bomb(blocks.front());
    return true;
}

}  // namespace hr
