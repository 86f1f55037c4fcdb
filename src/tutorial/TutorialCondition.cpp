// Base condition: never met, and nothing to watch.
#include "tutorial/TutorialCondition.h"

namespace hr {

bool TutorialCondition::CheckCondition() {
    return false;
}

void TutorialCondition::StartContinuousConditionChecking() {}

void TutorialCondition::StopContinuousConditionChecking() {}

}  // namespace hr
