// Level condition: the smart bomb at the front of the production line has been used.
#pragma once
#include "tutorial/TutorialCondition.h"

namespace hr {

class TutorialConditionBomb : public TutorialCondition {
public:
    bool CheckCondition() override;
};

}  // namespace hr
