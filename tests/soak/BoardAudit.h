// Consistency audit of the board as the game left it: every building on its field, brackets linked
// and stacked floor on floor, block objects matching block counts, and the solver holding exactly the
// brackets on the board. Shared by the soak and the saved-game fuzz target.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "solver/SolverClient.h"
#include "solver/SolverServer.h"

namespace hr::soak {

// One line per fault found; empty when the board is sound. Meant for a settled board (no pending
// destruction, no solve running).
inline std::vector<std::string> AuditBoard(const Scene& scene) {
    // Faults are collected rather than returned at the first one, so a single audit shows
    // everything that is wrong with the board.
    std::vector<std::string> faults;
    GridManager* grid = GridManager::Instance;
    // Without a grid there are no fields to walk, so this one fault ends the audit.
    if (!grid) {
        faults.push_back("no grid manager");
        return faults;
    }
    std::vector<GroundField*> fields = grid->GetGroundFields();
    if (fields.size() != static_cast<size_t>(GridManager::GridLength * GridManager::GridWidth))
        faults.push_back("the board has " + std::to_string(fields.size()) + " fields");

    // Counts how many brackets use each solver client. The count must be 1, and the registration
    // check at the end compares this map with the server's list.
    std::map<const SolverClient*, int> boardClients;
    // Buildings that were reached through a field. The later sweep over the scene uses this to
    // find buildings that claim a field which does not hold them.
    std::set<const BaseLogic*> placed;
    for (GroundField* field : fields) {
        if (!field) {
            faults.push_back("a field is gone");
            continue;
        }
        std::string where = "field " + std::to_string(field->Id) + ": ";
        BaseLogic* base = field->GetBase();
        if (!base) continue;
        // Entered before the checks below, so a building with other faults is not reported a
        // second time by the sweep.
        placed.insert(base);
        if (base->gameObject()->IsDestroyRequested()) faults.push_back(where + "holds a destroyed building");
        if (base->GetGround() != field) faults.push_back(where + "its building names another field");
        const std::vector<Ref<BracketLogic>>& brackets = base->GetBrackets();
        if (brackets.empty()) faults.push_back(where + "building without brackets");
        // Floors count from 1 at the ground. For a 2-block bracket under a 1-block one, the first
        // has base 1 and top 2, the second is expected at base 3, and the height ends at 3.
        int expectedBase = 1;
        int height = 0;
        for (size_t i = 0; i < brackets.size(); ++i) {
            BracketLogic* bracket = brackets[i].Get();
            std::string at = where + "bracket " + std::to_string(i) + ": ";
            // A dead entry adds nothing to the expected floor or height, so the brackets above it
            // and the building's height may be reported as well.
            if (!bracket) {
                faults.push_back(at + "destroyed but still listed");
                continue;
            }
            if (bracket->gameObject()->IsDestroyRequested()) faults.push_back(at + "destruction pending");
            if (bracket->GetBase() != base) faults.push_back(at + "belongs to another building");
            // The list order decides what the links must be. The lowest bracket must have nothing
            // below and the highest nothing above, so null is the right answer at both ends.
            BracketLogic* below = i > 0 ? brackets[i - 1].Get() : nullptr;
            BracketLogic* above = i + 1 < brackets.size() ? brackets[i + 1].Get() : nullptr;
            if (bracket->BracketBelow.Get() != below) faults.push_back(at + "wrong bracket below");
            if (bracket->BracketAbove.Get() != above) faults.push_back(at + "wrong bracket above");
            if (bracket->BlockCount < 1)
                faults.push_back(at + "block count " + std::to_string(bracket->BlockCount));
            if (bracket->FloorBase != expectedBase)
                faults.push_back(at + "floor base " + std::to_string(bracket->FloorBase) + ", expected " +
                                 std::to_string(expectedBase));
            // FloorTop is inclusive, hence the - 1: base 3 with 2 blocks covers floors 3 and 4.
            if (bracket->FloorTop != bracket->FloorBase + bracket->BlockCount - 1)
                faults.push_back(at + "floors " + std::to_string(bracket->FloorBase) + "-" +
                                 std::to_string(bracket->FloorTop) + " for " +
                                 std::to_string(bracket->BlockCount) + " blocks");
            // The count is a plain number kept apart from the list of block objects, so the two
            // can drift apart and are compared here.
            if (bracket->GetBlockObjectCount() != bracket->BlockCount)
                faults.push_back(at + std::to_string(bracket->GetBlockObjectCount()) +
                                 " block objects for a count of " + std::to_string(bracket->BlockCount));
            const std::vector<Ref<BlockLogic>>& blocks = bracket->GetBlocks();
            for (size_t b = 0; b < blocks.size(); ++b) {
                BlockLogic* block = blocks[b].Get();
                if (!block) {
                    faults.push_back(at + "block " + std::to_string(b) + " destroyed but listed");
                    continue;
                }
                if (block->GetBracket() != bracket)
                    faults.push_back(at + "block " + std::to_string(b) + " has another bracket");
                // A block swapped for a windowed one is numbered at the bracket's next block-type
                // update, so until then it reads floor 0.
                bool awaitingNumbers =
                    block->BracketFloor == 0 && block->BaseFloor == 0 &&
                    (block->BlockType == BlockType::V01_Morph || block->BlockType == BlockType::V01_Static);
                // BracketFloor counts from 0 within the bracket, BaseFloor from 1 within the
                // building. The second block (b = 1) of a bracket with base 3 must read 1 and 4.
                if (!awaitingNumbers && (block->BracketFloor != static_cast<int>(b) ||
                                         block->BaseFloor != bracket->FloorBase + static_cast<int>(b)))
                    faults.push_back(at + "block " + std::to_string(b) + " on floor " +
                                     std::to_string(block->BaseFloor) + " (bracket floor " +
                                     std::to_string(block->BracketFloor) + ")");
            }
            if (SolverClient* client = bracket->SolverClient.Get())
                ++boardClients[client];
            else
                faults.push_back(at + "no solver client");
            // Goes on from the bracket's own top rather than the expected one, so brackets stacked
            // correctly on a shifted one are not reported too.
            expectedBase = bracket->FloorTop + 1;
            height += bracket->BlockCount;
        }
        // The building's stated height must equal the sum of its block counts, independent of the
        // floor numbers.
        if (base->GetBuildingHeight() != height)
            faults.push_back(where + "height " + std::to_string(base->GetBuildingHeight()) +
                             ", brackets hold " + std::to_string(height));
    }

    // A building that thinks it stands on a field the field does not know of.
    for (BaseLogic* base : scene.FindComponents<BaseLogic>()) {
        // A building about to be destroyed may still name its old ground, so it is left out.
        if (base->gameObject()->IsDestroyRequested()) continue;
        GroundField* ground = base->GetGround();
        // Having no ground is no fault: such a building simply stands on no field.
        if (ground && !placed.count(base))
            faults.push_back("building " + base->gameObject()->GetName() + " stands on field " +
                             std::to_string(ground->Id) + " which holds another");
    }

    // Registrations are compared only when a solver server exists; its absence is not reported as
    // a fault.
    if (SolverServer* server = SolverServer::Instance) {
        std::map<const SolverClient*, int> registered;
        // Counted in a map rather than put in a set, so that a client registered twice shows up.
        for (SolverClient* client : server->RegisteredClients()) ++registered[client];
        for (const auto& [client, n] : registered) {
            if (n != 1) faults.push_back("a solver client is registered " + std::to_string(n) + " times");
            // This direction finds clients left behind by brackets that are gone from the board.
            if (!boardClients.count(client))
                faults.push_back("a registered solver client is not on the board");
        }
        // The opposite direction finds brackets whose client the solver does not know, and clients
        // shared by several brackets.
        for (const auto& [client, n] : boardClients) {
            if (n != 1) faults.push_back("a solver client serves " + std::to_string(n) + " brackets");
            if (!registered.count(client)) faults.push_back("a bracket on the board is not registered");
        }
    }
    return faults;
}

}  // namespace hr::soak
