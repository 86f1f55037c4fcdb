// Level conditions: the camera turn and tilt sums (both directions count, across 0 degrees the short
// way), the strict target, activation only while checking, and the height condition on an empty board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "input/CameraSettings.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "tutorial/TutorialConditionCamMove.h"
#include "tutorial/TutorialConditionHeight.h"
#include "tutorial/TutorialManager.h"

using namespace hr;

namespace {

class CamMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.BeginBuild();
        yaw = scene.CreateObject("Yaw");
        pitch = scene.CreateObject("Pitch", yaw);
        pitch->SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
        GameObject* cam = scene.CreateObject("Camera", pitch);
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraSettings>();
        // A turn that completes the lesson asks the manager for the next one.
        scene.CreateObject("Tutorial")->AddComponent<TutorialManager>();
        scene.EndBuild();
    }
    TutorialConditionCamMove* Make(CamRotDirection direction, float target = 30.0f) {
        auto* c = scene.CreateObject("Condition")->AddComponent<TutorialConditionCamMove>();
        c->direction = direction;
        c->targetDeltaAngle = target;
        c->SetEnabled(false);
        scene.Frame(0.016f);
        return c;
    }
    // Turns in steps of at most 5 degrees, one frame each, as a drag would.
    void Turn(GameObject* pivot, int axis, float degrees) {
        float left = degrees;
        while (std::fabs(left) > 1e-4f) {
            float step = std::clamp(left, -5.0f, 5.0f);
            glm::vec3 e = pivot->GetLocalEulerAngles();
            e[axis] += step;
            pivot->SetLocalEulerAngles(e);
            scene.Frame(0.016f);
            left -= step;
        }
    }

    Scene scene;
    GameObject* yaw = nullptr;
    GameObject* pitch = nullptr;
};

TEST_F(CamMoveTest, AccumulatedTurnMustExceedTheTarget) {
    struct Case {
        CamRotDirection direction;
        std::vector<std::pair<int, float>> turns;  // axis 0 pitch, 1 yaw
        bool completes;
    };
    // With the target of 30, a sum of exactly 30 is not enough but 30.5 is. Turning 20 and then
    // back 15 sums to 35 and completes, though the net turn is 5. Turns about the other axis add
    // nothing, however large.
    const std::vector<Case> cases = {
        {CamRotDirection::Horizontal, {{1, 30.0f}}, false},
        {CamRotDirection::Horizontal, {{1, 30.0f}, {1, 0.5f}}, true},
        {CamRotDirection::Horizontal, {{1, 20.0f}, {1, -15.0f}}, true},
        {CamRotDirection::Horizontal, {{1, -20.0f}, {1, 15.0f}}, true},  // across 0 degrees
        {CamRotDirection::Horizontal, {{0, 35.0f}}, false},
        {CamRotDirection::Vertical, {{1, 90.0f}}, false},
        {CamRotDirection::Vertical, {{0, 20.0f}, {0, -15.0f}}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The last case left the pivots turned; they go back before the new condition exists, so
        // this jump is not part of its sum.
        yaw->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        pitch->SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
        auto* condition = Make(cases[i].direction);
        condition->StartContinuousConditionChecking();
        for (auto [axis, degrees] : cases[i].turns) Turn(axis == 0 ? pitch : yaw, axis, degrees);
        // Completing stops the watch, which also clears the sum.
        EXPECT_EQ(!condition->IsEnabled(), cases[i].completes) << condition->CamDeltaAngle();
        if (cases[i].completes) {
            EXPECT_EQ(condition->CamDeltaAngle(), 0.0f);
        }
        // A case that did not complete leaves its condition enabled; destroying it here keeps it
        // from watching the next case's turns.
        scene.Destroy(condition->gameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(CamMoveTest, CountsOnlyWhileCheckingAndStartsFromZeroEachTime) {
    // The turns below add up to 95 even if all were counted, so a sum of zero cannot come from
    // reaching 100 and being cleared by completion.
    auto* condition = Make(CamRotDirection::Horizontal, 100.0f);
    Turn(yaw, 1, 40.0f);
    EXPECT_EQ(condition->CamDeltaAngle(), 0.0f);

    condition->StartContinuousConditionChecking();
    Turn(yaw, 1, 25.0f);
    EXPECT_NEAR(condition->CamDeltaAngle(), 25.0f, 0.05f);
    condition->StopContinuousConditionChecking();
    EXPECT_EQ(condition->CamDeltaAngle(), 0.0f);
    // Turned while not checking: the new start takes the angles anew, so that turn does not count.
    Turn(yaw, 1, 30.0f);
    condition->StartContinuousConditionChecking();
    // Yaw went from 65 to 95 while unchecked; this first frame would add those 30 degrees if the
    // old angle were still the one compared with.
    scene.Frame(0.016f);
    EXPECT_NEAR(condition->CamDeltaAngle(), 0.0f, 0.05f);
    EXPECT_FALSE(condition->CheckCondition());
}

TEST(CamMoveAngle, ChangeIsTakenTheShortWayRound) {
    // From 359 to 1 the plain difference is 358 but the short way is 2, whichever end comes first.
    // Half a turn, 180, is the largest change possible.
    const std::vector<std::tuple<float, float, float>> cases = {{10.0f, 40.0f, 30.0f},  {40.0f, 10.0f, 30.0f},
                                                                {359.0f, 1.0f, 2.0f},   {1.0f, 359.0f, 2.0f},
                                                                {0.0f, 180.0f, 180.0f}, {90.0f, 90.0f, 0.0f}};
    for (auto [from, to, change] : cases)
        EXPECT_NEAR(TutorialConditionCamMove::AngleChange(from, to), change, 1e-4f) << from << " -> " << to;
}

TEST(HeightCondition, NeedsABoardWithATallEnoughBuilding) {
    Scene scene;
    auto* condition = scene.CreateObject("Condition")->AddComponent<TutorialConditionHeight>();
    EXPECT_EQ(condition->requiredHeight, 1);
    // No board at all reads as an empty one.
    EXPECT_FALSE(condition->CheckCondition());
}

}  // namespace
