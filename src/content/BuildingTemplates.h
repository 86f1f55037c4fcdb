// Templates of the board and of everything a building is made of, with their clips. The block
// generator creates blocks and roofs from BlockTemplate / RoofTemplate and assigns its theme's
// materials; until it does, each template carries the standard theme's materials.
#pragma once
#include "buildings/SharedTypes.h"
#include "platform/Animation.h"
#include "platform/Scene.h"

namespace hr {

// The board's plinth ("GameBoard" once the grid manager names it).
Template BoardTemplate();
// One ground field: GroundField, surface and preselection renderers, a box collider on its own child.
Template GroundTemplate();
// A building's root: BaseLogic and the "SmartRocket" player.
Template BaseTemplate();
// A bracket: BracketLogic, BracketAnimManager and the nodes AnimatedTransform, Socket,
// AnimRotationTransform and ConstraintPivot, with "Appear", "Bounce", "Merge", "Dissolve", "Rest", "Shrink".
Template BracketTemplate(BlockColor color);
// A block: BlockLogic with its type, BlockAnimManager and "Block_Grow"; the windowed one adds the
// window morph child with BlockMorphEventHandler. The pick collider is two levels below the root.
Template BlockTemplate(BlockColor color, bool windowed);
// A roof: RoofLogic, six stage models, ten clips (grow to stages 1..6, idle of stages 3..6), and a
// height indicator text.
Template RoofTemplate(BlockColor color);

// The clips the board's grow handler plays on its own object.
ClipPtr BoardGrowClip();
ClipPtr BoardShrinkClip();

// Clip names of the roof, in the player's order.
const char* RoofClipName(int index);

}  // namespace hr
