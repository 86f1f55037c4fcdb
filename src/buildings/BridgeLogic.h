// Optional connector parts on a block, shown towards touching blocks in the four grid directions.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

class BlockLogic;

class BridgeLogic : public Component {
public:
    Ref<MeshRenderer> BridgeNRenderer;
    Ref<MeshRenderer> BridgeERenderer;
    Ref<MeshRenderer> BridgeSRenderer;
    Ref<MeshRenderer> BridgeWRenderer;

    void Awake() override;

    void AddTouchingBlock(BlockLogic* touchingBlock);
    void ClearTouchingBlocks();
    void BridgeTouchingBlocks();

private:
    Ref<BlockLogic> _blockLogic;
    std::vector<Ref<BlockLogic>> _touchingBlocks;
};

}  // namespace hr
