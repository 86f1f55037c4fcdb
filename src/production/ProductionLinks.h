// Connects the board to the production line through the links it offers for it: the front piece for a
// field's build and the production rebuild of a board reset.
#pragma once

namespace hr {

class ProductionLinks {
public:
    // Idempotent; every link reaches the manager through its Instance and does nothing without it.
    static void Install();
};

}  // namespace hr
