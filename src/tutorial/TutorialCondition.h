// The completion condition of a tutorial level. The base kind never completes, so its level ends only
// when the player moves on or skips; derived kinds answer when asked or watch on their own.
#pragma once
#include "platform/Component.h"

namespace hr {

class TutorialCondition : public Component {
public:
    virtual bool CheckCondition();
    virtual void StartContinuousConditionChecking();
    virtual void StopContinuousConditionChecking();
};

}  // namespace hr
