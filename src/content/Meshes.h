// Procedural models of the game, generated in code (no model files). Each call returns a shared mesh
// built once; sizes are in world units on the 10-unit board grid.
#pragma once
#include "platform/Renderers.h"

namespace hr::meshes {

MeshPtr Cube();                // unit cube centred on the origin
MeshPtr BoardPlinth();         // the slab under the 5 x 5 fields, top at y = 0
MeshPtr GroundTile();          // one raised field tile, about 9.4 x 9.4, top at y = 0.4
MeshPtr GroundHighlight();     // thin overlay on a tile for hover and preselection
MeshPtr Block(bool windowed);  // one floor, 8 x 8 footprint, 3.2 high, base at y = 0; windowed has the
                               // window inset blend shape (weight 100 = flat wall, 0 = windows in)
MeshPtr Roof(int stage);       // stages 1..6, base at y = 0, growing taller and richer
MeshPtr SmartBomb();           // the bomb piece, base at y = 0
MeshPtr Socket();              // a production-line socket pad
MeshPtr BridgeConnector();     // connector between neighbouring brackets of one colour
MeshPtr BillboardFrame();      // backing plate of a score billboard
MeshPtr Quad();                // unit quad in the xy plane facing +z

}  // namespace hr::meshes
