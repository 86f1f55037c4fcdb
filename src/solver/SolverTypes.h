// Enumerations of the solver (stored as their integers) and the debug switch its clients log under.
#pragma once

namespace hr {

enum class SmartBombMode { PointThresh = 0, BuildingHeight = 1, Both = 2 };
enum class HeightPriorityMode { ServerHigherBuildingOnly = 0, ServeAnyMatch = 1 };
enum class VerticalDirection { Up = 0, Down = 1 };

const char* ToString(SmartBombMode mode);
const char* ToString(HeightPriorityMode mode);
const char* ToString(VerticalDirection direction);

// The debug manager's "debugSolver" switch; off while there is no debug manager.
bool SolverDebugEnabled();

}  // namespace hr
