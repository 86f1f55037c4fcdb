// Reports the end of one billboard clip to the billboard's sequence controller.
#pragma once
#include <string>

#include "platform/Component.h"

namespace hr {

class ScoreAnimController;

enum class ScoreAnimEvent {
    LineDone = 0,
    Score1Done = 1,
    Score2Done = 2,
    Score3Done = 3,
    Score4Done = 4,
    BonusDone = 5,
    ScoreSumDone = 6,
    FlyUpDone = 7
};

const char* ToString(ScoreAnimEvent event);

class ScoreAnimEventHandler : public Component {
public:
    // Name of the clip event that ends each billboard clip.
    static constexpr const char* DoneEventName = "OnAnimationDone";

    Ref<hr::ScoreAnimController> ScoreAnimController;
    hr::ScoreAnimEvent ScoreAnimEvent = ScoreAnimEvent::LineDone;

    void OnAnimationDone();
    void OnAnimationEvent(const std::string& name) override;
};

}  // namespace hr
