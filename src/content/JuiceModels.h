// Low-poly props of the feedback effects, built in code: street furniture that fills the ground
// around the plinth as points grow, and birds and fireworks over tall buildings. Each mesh carries
// its colours per vertex, so one white material serves them all.
#pragma once
#include "platform/Renderers.h"

namespace hr {

MeshPtr JuiceTree();          // a round-crowned tree on a trunk, about 7 high
MeshPtr JuicePine();          // a tiered conifer, about 9 high
MeshPtr JuiceLamp();          // a street lamp, about 8 high
MeshPtr JuiceCar();           // a small car facing +x, about 5 long
MeshPtr JuiceBirdBody();      // a gull's body facing +x, about 1.6 long
MeshPtr JuiceBirdWing();      // its left wing, reaching out along +z from the shoulder, about 1.8 long
MeshPtr JuiceSpark();         // one spark of a firework, a small ball
MeshPtr JuiceShell();         // a firework shell with its trail, rising along +y
MeshPtr JuiceSkylineTower();  // a skyline block, 1 x 1 x 1 from its foot, for scaling per tower
// The island the city stands on: grass round the plinth with a street along its edges and a wide
// ring for the skyline, centred on the board, its top at y = 0.
MeshPtr JuiceGround();
MaterialPtr JuiceMaterial();
// Unlit, so sparks glow in every theme; one per colour.
MaterialPtr JuiceSparkMaterial(int colorIndex);
constexpr int kSparkColors = 4;
// Pale grey smoke.
MaterialPtr JuicePuffMaterial();

}  // namespace hr
