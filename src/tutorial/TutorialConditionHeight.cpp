// Asks the board for its tallest building.
#include "tutorial/TutorialConditionHeight.h"

#include "board/GridManager.h"
#include "platform/EditorValues.h"

namespace hr {

// Exposes the height target as an editor value and compares it with the board's tallest building:
// a target of 3 is met at 3 or more, and never without a grid manager.
HR_EDITOR_VALUES(TutorialConditionHeight) {
    v.Field("requiredHeight", &TutorialConditionHeight::requiredHeight,
            "height of the tallest building that completes the level");
}

bool TutorialConditionHeight::CheckCondition() {
    return GridManager::Instance && GridManager::Instance->GetMaxBuildingHeight() >= requiredHeight;
}

}  // namespace hr
