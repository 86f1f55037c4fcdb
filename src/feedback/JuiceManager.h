// The hub of the feedback effects: score gains, bracket heights and board resets are raised here and
// reach every trigger that subscribed.
#pragma once
#include "feedback/JuiceEvent.h"
#include "platform/Component.h"

namespace hr {

class JuiceManager : public Component {
public:
    static JuiceManager* Instance;

    ScoreRaise ScoreRaiseEvent;
    HeightRaise HeightRaiseEvent;
    JuiceReset ResetEvent;

    void Awake() override;
    void OnDestroy() override;

    // points: the new running score.
    void OnScoreGain(int points) { ScoreRaiseEvent.Raise(points); }
    // points: the block count of a single-coloured bracket.
    void OnHeightGain(int points) { HeightRaiseEvent.Raise(points); }
    void Reset() { ResetEvent.Raise(); }
};

}  // namespace hr
