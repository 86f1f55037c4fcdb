// Connects the board and building classes to the production subsystem through the links they offer
// for it: block and roof creation and the window and roof rules of the active theme, the front piece
// for a field's build, the production rebuild of a board reset and the roof stage heights.
#pragma once

namespace hr {

class ProductionLinks {
public:
    // Idempotent; every link reaches the manager through its Instance and does nothing without it.
    static void Install();
};

}  // namespace hr
