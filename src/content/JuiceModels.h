// Low-poly props of the feedback effects, built in code: street furniture that fills the ground
// around the plinth as points grow, and birds and fireworks over tall buildings. Each mesh carries
// its colours per vertex, so one white material serves them all.
#pragma once
#include "platform/Renderers.h"

namespace hr {

MeshPtr JuiceTree();      // a round-crowned tree on a trunk, about 7 high
MeshPtr JuicePine();      // a tiered conifer, about 9 high
MeshPtr JuiceLamp();      // a street lamp, about 8 high
MeshPtr JuiceCar();       // a small car facing +x, about 5 long
MeshPtr JuiceBird();      // a bird with spread wings, about 2 across
MeshPtr JuiceFirework();  // a burst of sparks around the origin, about 8 across
MaterialPtr JuiceMaterial();

}  // namespace hr
