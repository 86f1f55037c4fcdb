// Relays the morph clip's end from the morph player's object to the block's driver.
#include "buildings/animation/BlockMorphEventHandler.h"

#include "buildings/animation/BlockAnimManager.h"

namespace hr {

void BlockMorphEventHandler::OnAnimationEvent(const std::string& name) {
    if (name == "OnMorphAnimDone") OnMorphAnimDone();
}

void BlockMorphEventHandler::OnMorphAnimDone() {
    if (hr::BlockAnimManager* driver = BlockAnimManager.Get()) driver->OnMorphAnimDone();
}

}  // namespace hr
