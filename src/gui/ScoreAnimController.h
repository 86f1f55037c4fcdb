// The billboard's sequence: line, up to four block scores, the bonus, the sum, then the fly-up
// that removes the billboard. Each step plays one clip whose end event starts the next step.
#pragma once
#include <string>

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

class ScoreBillboard;

class ScoreAnimController : public Component {
public:
    Ref<ScoreBillboard> billboard;
    Ref<AnimationPlayer> LineAnim;
    Ref<AnimationPlayer> Score1Anim;
    Ref<AnimationPlayer> Score2Anim;
    Ref<AnimationPlayer> Score3Anim;
    Ref<AnimationPlayer> Score4Anim;
    Ref<AnimationPlayer> BonusAnim;
    Ref<AnimationPlayer> ScoreSumAnim;
    Ref<AnimationPlayer> FlyUpAnim;
    int blockCount = 4;
    bool hasBonus = true;
    // Among other pop-ups only the bonus and the sum show: a chain's block scores piled up unreadably.
    bool compact = false;
    Ref<WorldText> Score1Text;
    Ref<WorldText> Score2Text;
    Ref<WorldText> Score3Text;
    Ref<WorldText> Score4Text;
    Ref<WorldText> BonusText;
    Ref<WorldText> ScoreSumText;

    void LaunchAnimation();
    void ExpandLine();
    void ExpandScore1();
    void ExpandScore2();
    void ExpandScore3();
    void ExpandScore4();
    void ExpandBonus();
    void ExpandScoreSum();
    void FlyUp();

    void OnExpandLineDone();
    void OnExpandScore1Done();
    void OnExpandScore2Done();
    void OnExpandScore3Done();
    void OnExpandScore4Done();
    void OnExpandBonusDone();
    void OnExpandScoreSumDone();
    void OnFlyUpDone();

private:
    // Plays a step's clip; a billboard without that player or clip goes on to the next step at once,
    // since its end event would never come and the billboard would hang over the board forever.
    void PlayStep(AnimationPlayer* player, const char* clip, void (ScoreAnimController::*next)());
};

}  // namespace hr
