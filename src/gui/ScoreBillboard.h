// A score billboard over a building that grew: fills in the block scores, bonus and sum, adds the
// sum to the running score, faces the screen at a size that stays readable, and removes itself after
// its fly-up.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace hr {

class Camera;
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
    // The node under the facing one that holds the numbers; it grows when the billboard is far away.
    Ref<GameObject> Layout;
    // World height of a score's text line at the layout's own scale, and the least share of the
    // screen's longer side such a line keeps.
    float LineWorldHeight = 4.8f;
    float MinLineScreenShare = 0.036f;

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
    void KeepReadableSize(const hr::Camera& camera);
    // A pop-up that would cover one already shown goes compact and stands above it.
    void KeepClearOfOthers(const hr::Camera& camera);
    struct ScreenBox {
        glm::vec2 min{0.0f}, max{0.0f};
        bool Overlaps(const ScreenBox& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    ScreenBox BoxOnScreen(const hr::Camera& camera) const;
    ScreenBox _screenBox;
    bool _arranged = false;
    int _scoreSum = 0;
    glm::vec3 _layoutScale{1.0f};
    bool _layoutScaleKnown = false;
};

}  // namespace hr
