// Clip-end reports of the billboard sequence.
#include "gui/ScoreAnimEventHandler.h"

#include "gui/ScoreAnimController.h"

namespace hr {

// Turns the end of a clip into the next step of the sequence. OnAnimationEvent lets through only
// the event named DoneEventName, and OnAnimationDone then picks the controller call by this
// handler's ScoreAnimEvent value. That value has to match the clip being reported, or the sequence
// goes on from the wrong step.
const char* ToString(ScoreAnimEvent event) {
    switch (event) {
        case ScoreAnimEvent::LineDone:
            return "LineDone";
        case ScoreAnimEvent::Score1Done:
            return "Score1Done";
        case ScoreAnimEvent::Score2Done:
            return "Score2Done";
        case ScoreAnimEvent::Score3Done:
            return "Score3Done";
        case ScoreAnimEvent::Score4Done:
            return "Score4Done";
        case ScoreAnimEvent::BonusDone:
            return "BonusDone";
        case ScoreAnimEvent::ScoreSumDone:
            return "ScoreSumDone";
        case ScoreAnimEvent::FlyUpDone:
            return "FlyUpDone";
    }
    return "?";
}

void ScoreAnimEventHandler::OnAnimationEvent(const std::string& name) {
    if (name == DoneEventName) OnAnimationDone();
}

void ScoreAnimEventHandler::OnAnimationDone() {
    // The hr:: is needed because the member of the same name hides the type inside this class.
    hr::ScoreAnimController* controller = ScoreAnimController.Get();
    if (!controller) return;
    switch (ScoreAnimEvent) {
        case ScoreAnimEvent::LineDone:
            controller->OnExpandLineDone();
            break;
        case ScoreAnimEvent::Score1Done:
            controller->OnExpandScore1Done();
            break;
        case ScoreAnimEvent::Score2Done:
            controller->OnExpandScore2Done();
            break;
        case ScoreAnimEvent::Score3Done:
            controller->OnExpandScore3Done();
            break;
        case ScoreAnimEvent::Score4Done:
            // This case and the next two start the following step directly, which is all that
            // their Done methods do.
            controller->ExpandBonus();
            break;
        case ScoreAnimEvent::BonusDone:
            controller->ExpandScoreSum();
            break;
        case ScoreAnimEvent::ScoreSumDone:
            controller->FlyUp();
            break;
        case ScoreAnimEvent::FlyUpDone:
            controller->OnFlyUpDone();
            break;
    }
}

}  // namespace hr
