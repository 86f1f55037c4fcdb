// A score billboard over a building that grew: fills in the block scores, bonus and sum, adds the
// sum to the running score, turns to face the camera and removes itself after its fly-up.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace hr {

class ScoreAnimController;

class ScoreBillboard : public Component {
public:
    // Block scores the billboard has room for.
    static constexpr int MaxShownScores = 4;

    Ref<GameObject> Billboard;
    Ref<GameObject> Camera;
    Ref<ScoreAnimController> AnimControllerComp;
    Ref<GameObject> SumFrame00;
    Ref<GameObject> SumFrame000;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void SetScores(int blockCount, int score1, int score2, int score3, int score4, int bonus, int sum);
    void LaunchAnimation();
    void SetSumFrame(int sum);
    void DeSpawn();

    int ScoreSum() const { return _scoreSum; }

private:
    void FaceCamera();
    int _scoreSum = 0;
};

}  // namespace hr
