// Step order of the billboard sequence.
#include "gui/ScoreAnimController.h"

#include "gui/ScoreBillboard.h"
#include "platform/EditorValues.h"

namespace hr {

// Runs the billboard's steps as a chain: an Expand method or FlyUp starts a clip through PlayStep,
// and the matching Done method picks the step that follows. blockCount, hasBonus and compact
// decide which steps are left out, so they must be set before the step that reads them. The sum
// and the fly-up are never left out, and the last Done method despawns the billboard.
HR_EDITOR_VALUES(ScoreAnimController) {
    v.Field("blockCount", &ScoreAnimController::blockCount, "block scores shown, 1 to 4");
    v.Field("hasBonus", &ScoreAnimController::hasBonus, "whether the bonus step is shown");
}

void ScoreAnimController::PlayStep(AnimationPlayer* player, const char* clip,
                                   void (ScoreAnimController::*next)()) {
    // A false from Play counts as no clip to wait for. With no players at all, the whole chain
    // runs inside LaunchAnimation, down to DeSpawn.
    if (player && player->Play(clip)) return;
    (this->*next)();
}

void ScoreAnimController::LaunchAnimation() {
    ExpandLine();
}

void ScoreAnimController::ExpandLine() {
    PlayStep(LineAnim.Get(), "ScoreLineScale", &ScoreAnimController::OnExpandLineDone);
}
void ScoreAnimController::ExpandScore1() {
    PlayStep(Score1Anim.Get(), "ExpandBase", &ScoreAnimController::OnExpandScore1Done);
}
void ScoreAnimController::ExpandScore2() {
    PlayStep(Score2Anim.Get(), "ExpandBase", &ScoreAnimController::OnExpandScore2Done);
}
void ScoreAnimController::ExpandScore3() {
    PlayStep(Score3Anim.Get(), "ExpandBase", &ScoreAnimController::OnExpandScore3Done);
}
void ScoreAnimController::ExpandScore4() {
    PlayStep(Score4Anim.Get(), "ExpandBase", &ScoreAnimController::OnExpandScore4Done);
}

void ScoreAnimController::ExpandBonus() {
    if (!hasBonus) {
        ExpandScoreSum();
        return;
    }
    PlayStep(BonusAnim.Get(), "ExpandBonus", &ScoreAnimController::OnExpandBonusDone);
}

void ScoreAnimController::ExpandScoreSum() {
    PlayStep(ScoreSumAnim.Get(), "ExpandSum", &ScoreAnimController::OnExpandScoreSumDone);
}
void ScoreAnimController::FlyUp() {
    PlayStep(FlyUpAnim.Get(), "FlyUp", &ScoreAnimController::OnFlyUpDone);
}

void ScoreAnimController::OnExpandLineDone() {
    // Compact drops every block score, whatever blockCount says.
    if (compact)
        ExpandBonus();
    else
        ExpandScore1();
}
void ScoreAnimController::OnExpandScore1Done() {
    // With blockCount 2 this goes on to score 2, and OnExpandScore2Done then jumps to the bonus.
    // Score 1 has no check before it, so a count of 0 still shows it.
    if (blockCount < 2)
        ExpandBonus();
    else
        ExpandScore2();
}
void ScoreAnimController::OnExpandScore2Done() {
    if (blockCount < 3)
        ExpandBonus();
    else
        ExpandScore3();
}
void ScoreAnimController::OnExpandScore3Done() {
    if (blockCount < 4)
        ExpandBonus();
    else
        ExpandScore4();
}
void ScoreAnimController::OnExpandScore4Done() {
    ExpandBonus();
}
void ScoreAnimController::OnExpandBonusDone() {
    ExpandScoreSum();
}
void ScoreAnimController::OnExpandScoreSumDone() {
    FlyUp();
}

void ScoreAnimController::OnFlyUpDone() {
    if (ScoreBillboard* board = billboard.Get()) board->DeSpawn();
}

}  // namespace hr
