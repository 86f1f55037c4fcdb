// Names of the solver enumerations and the solver debug switch.
#include "solver/SolverTypes.h"

#include "debug/DebugManager.h"

namespace hr {

// Turns solver enumeration values into text and passes on the debug switch. The switches have no
// default case, so a value outside the listed ones drops to the final return and gives "?".
// Callers therefore get a string literal, never null, and must not free it.
const char* ToString(SmartBombMode mode) {
    switch (mode) {
        case SmartBombMode::PointThresh:
            return "PointThresh";
        case SmartBombMode::BuildingHeight:
            return "BuildingHeight";
        case SmartBombMode::Both:
            return "Both";
    }
    return "?";
}

const char* ToString(HeightPriorityMode mode) {
    switch (mode) {
        case HeightPriorityMode::ServerHigherBuildingOnly:
            return "ServerHigherBuildingOnly";
        case HeightPriorityMode::ServeAnyMatch:
            return "ServeAnyMatch";
    }
    return "?";
}

const char* ToString(VerticalDirection direction) {
    switch (direction) {
        case VerticalDirection::Up:
            return "Up";
        case VerticalDirection::Down:
            return "Down";
    }
    return "?";
}

// Asks the debug manager on every call; nothing is cached here.
bool SolverDebugEnabled() {
    return DebugManager::SolverDebug();
}

}  // namespace hr
