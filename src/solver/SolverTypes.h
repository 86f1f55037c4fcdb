// Names of the solver's enumerations and the debug switch its clients log under.
#pragma once
#include "rules/Enums.h"

namespace hr {

const char* ToString(SmartBombMode mode);
const char* ToString(HeightPriorityMode mode);
const char* ToString(VerticalDirection direction);

// The debug manager's "debugSolver" switch; off while there is no debug manager.
bool SolverDebugEnabled();

}  // namespace hr
