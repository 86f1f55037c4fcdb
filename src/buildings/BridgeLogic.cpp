// A bridge: shows the connector parts towards the blocks that touch its own block.
#include "buildings/BridgeLogic.h"

#include "buildings/BlockLogic.h"

namespace hr {

// Collects touching blocks and compares their grid positions with its own block's to switch four
// connectors; adding or clearing blocks changes nothing on screen until BridgeTouchingBlocks runs.
void BridgeLogic::Awake() {
    _blockLogic.Reset(GetComponent<BlockLogic>());
    _touchingBlocks.clear();
}

void BridgeLogic::AddTouchingBlock(BlockLogic* touchingBlock) {
    if (touchingBlock) _touchingBlocks.emplace_back(touchingBlock);
}

void BridgeLogic::ClearTouchingBlocks() {
    _touchingBlocks.clear();
}

void BridgeLogic::BridgeTouchingBlocks() {
    // The flags start false and each renderer present is written below, so connectors shown by an
    // earlier call disappear when the list is empty or the own block is gone.
    bool n = false, e = false, s = false, w = false;
    const BlockLogic* own = _blockLogic.Get();
    if (own) {
        for (const Ref<BlockLogic>& touching : _touchingBlocks) {
            const BlockLogic* t = touching.Get();
            if (!t) continue;
            if (t->Row > own->Row) n = true;
            if (t->Row < own->Row) {
                s = true;
            } else if (t->Column < own->Column) {
                // Columns count up towards the west: with the own block at row 2, column 2, a
                // block at row 2, column 1 shows the east part.
                e = true;
            } else if (t->Column > own->Column) {
                w = true;
            }
        }
    }
    if (BridgeNRenderer) BridgeNRenderer->visible = n;
    if (BridgeERenderer) BridgeERenderer->visible = e;
    if (BridgeSRenderer) BridgeSRenderer->visible = s;
    if (BridgeWRenderer) BridgeWRenderer->visible = w;
}

}  // namespace hr
