// The bomb level starts with the bomb in front, so once the front is no bomb, it was used.
#include "tutorial/TutorialConditionBomb.h"

#include "production/BuildingGenerator.h"

namespace hr {

bool TutorialConditionBomb::CheckCondition() {
    return BuildingGenerator::Instance && !BuildingGenerator::Instance->NextItemIsBomb();
}

}  // namespace hr
