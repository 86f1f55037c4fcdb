// Forwards the end of a window-morph clip that plays on a child object to the block's driver.
#pragma once
#include <string>

#include "platform/Component.h"

namespace hr {

class BlockAnimManager;

class BlockMorphEventHandler : public Component {
public:
    Ref<hr::BlockAnimManager> BlockAnimManager;

    void OnAnimationEvent(const std::string& name) override;
    void OnMorphAnimDone();
};

}  // namespace hr
