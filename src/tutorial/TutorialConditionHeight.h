// Level condition: a building on the board reaches a given height.
#pragma once
#include "tutorial/TutorialCondition.h"

namespace hr {

class TutorialConditionHeight : public TutorialCondition {
public:
    int requiredHeight = 1;

    bool CheckCondition() override;
};

}  // namespace hr
