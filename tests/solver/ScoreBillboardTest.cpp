// The score billboard: its clip sequence by block count and bonus, the numbers and sum frame it
// shows, the running score it raises, its facing and size on screen and its removal after the fly-up.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "content/BillboardTemplate.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ScoreAnimController.h"
#include "gui/ScoreBillboard.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "support/Managers.h"

using namespace hr;

namespace {
struct BillboardFixture : ::testing::Test {
    Scene scene;
    HighScoreManager* scoring = nullptr;
    ScoreBillboard* billboard = nullptr;
    Ref<GameObject> root;

    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        test_support::AddScoringManagers(scene);
        scoring = scene.CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
        GameObject* cameraObject = scene.CreateObject("GameCamera");
        cameraObject->SetPosition({0.0f, 30.0f, -40.0f});
        cameraObject->AddComponent<Camera>();
        GameObject* made =
            scene.Instantiate([](Scene& s) { return BuildScoreBillboard(s); }, {0.0f, 5.0f, 0.0f});
        root = made;
        billboard = made->GetComponent<ScoreBillboard>();
    }
    void TearDown() override { SettingsStore::Instance()->DeleteAll(); }

    ScoreAnimController* Controller() const { return billboard->AnimControllerComp.Get(); }

    // Names of the parts whose clips played, in order, until the billboard is gone.
    std::vector<std::string> RunSequence() {
        std::vector<std::string> played;
        std::vector<Ref<AnimationPlayer>> players;
        for (AnimationPlayer* p : root->GetComponentsInChildren<AnimationPlayer>(true))
            players.emplace_back(p);
        for (int frame = 0; frame < 600 && root; ++frame) {
            for (const Ref<AnimationPlayer>& p : players)
                if (p && p->IsPlaying() && (played.empty() || played.back() != p->gameObject()->GetName()))
                    played.push_back(p->gameObject()->GetName());
            scene.Frame(1.0f / 30.0f);
        }
        return played;
    }
};
}  // namespace

TEST_F(BillboardFixture, SequenceFollowsBlockCountAndBonusThenRemovesTheBillboard) {
    struct Case {
        int blockCount;
        int bonus;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, 1, {"Line", "Score1", "Sum", "ScoreBillboard"}},
        {1, 2, {"Line", "Score1", "Bonus", "Sum", "ScoreBillboard"}},
        {3, 1, {"Line", "Score1", "Score2", "Score3", "Sum", "ScoreBillboard"}},
        {4, 2, {"Line", "Score1", "Score2", "Score3", "Score4", "Bonus", "Sum", "ScoreBillboard"}},
        // More grown blocks than slots: the four slots show, the sum holds them all.
        {6, 1, {"Line", "Score1", "Score2", "Score3", "Score4", "Sum", "ScoreBillboard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("blockCount " + std::to_string(c.blockCount) + " bonus " + std::to_string(c.bonus));
        scene.Destroy(root.Get());
        scene.FlushDestroyed();
        root = scene.Instantiate([](Scene& s) { return BuildScoreBillboard(s); });
        billboard = root->GetComponent<ScoreBillboard>();
        billboard->SetScores(c.blockCount, 10, 20, 30, 40, c.bonus, 100 * c.bonus);
        billboard->LaunchAnimation();
        EXPECT_EQ(RunSequence(), c.expected);
        EXPECT_FALSE(root) << "the billboard removes itself after its fly-up";
    }
}

TEST_F(BillboardFixture, ScoresShowTheNumbersAndAddTheSumBeforeItIsShown) {
    billboard->SetScores(3, 40, 50, 60, 0, 2, 300);
    ScoreAnimController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Score1Text->text, "40");
    EXPECT_EQ(c->Score2Text->text, "50");
    EXPECT_EQ(c->Score3Text->text, "60");
    EXPECT_EQ(c->Score4Text->text, "0");
    EXPECT_EQ(c->BonusText->text, "2x");
    EXPECT_EQ(c->ScoreSumText->text, "300");
    EXPECT_EQ(c->blockCount, 3);
    EXPECT_TRUE(c->hasBonus);
    // Added while the billboard starts, before the sum's clip has played.
    EXPECT_EQ(scoring->GetCurrentPoints(), 300);
    EXPECT_EQ(scoring->GetIntervalPoints(), 300);
    EXPECT_FALSE(c->ScoreSumAnim->IsPlaying());

    billboard->SetScores(1, 10, 0, 0, 0, 1, 10);
    EXPECT_FALSE(c->hasBonus);
    EXPECT_EQ(c->BonusText->text, "1x");
    EXPECT_EQ(scoring->GetCurrentPoints(), 310);
}

TEST_F(BillboardFixture, SumFrameWidensFromThreeDigits) {
    struct Case {
        int sum;
        bool wide;
    };
    for (Case c : {Case{0, false}, Case{99, false}, Case{100, true}, Case{4520, true}}) {
        billboard->SetSumFrame(c.sum);
        EXPECT_EQ(billboard->SumFrame00->ActiveSelf(), !c.wide) << c.sum;
        EXPECT_EQ(billboard->SumFrame000->ActiveSelf(), c.wide) << c.sum;
    }
}

TEST_F(BillboardFixture, PartsStayHiddenUntilTheirClipReachesThem) {
    billboard->SetScores(1, 10, 0, 0, 0, 1, 10);
    GameObject* score2 = root->Find("Billboard/Layout/Score2/Visual");
    GameObject* score1 = root->Find("Billboard/Layout/Score1/Visual");
    ASSERT_TRUE(score1 && score2);
    EXPECT_FALSE(score1->ActiveSelf());
    billboard->LaunchAnimation();
    for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 30.0f);
    EXPECT_TRUE(score1->ActiveSelf());
    EXPECT_FALSE(score2->ActiveSelf()) << "a one-block score never expands the second slot";
}

TEST_F(BillboardFixture, FacesTheScreenFromEveryPitchAndStaysReadableFarAway) {
    Input::SetScreenSize(540, 960);
    scene.Frame(1.0f / 30.0f);
    GameObject* cam = billboard->Camera.Get();
    GameObject* face = billboard->Billboard.Get();
    GameObject* layout = billboard->Layout.Get();
    ASSERT_TRUE(cam && face && layout);
    auto* lens = cam->GetComponent<Camera>();
    const float baseScale = layout->localScale.Get().y;
    struct Case {
        const char* name;
        glm::vec3 eye;
    };
    const Case cases[] = {{"tilted", {0.0f, 30.0f, -40.0f}},
                          {"straight down", {0.0f, 80.0f, -0.5f}},
                          {"far", {0.0f, 250.0f, -400.0f}}};
    for (const Case& c : cases) {
        cam->SetPosition(c.eye);
        cam->LookAt(face->GetPosition());
        scene.Frame(1.0f / 30.0f);
        // Its back to the camera, parallel to the screen: the plates keep their shape.
        glm::vec3 cameraForward = cam->GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        EXPECT_GT(glm::dot(face->Forward(), cameraForward), 0.999f) << c.name;
        // One score line, measured on the screen along the billboard's up.
        glm::vec3 up = face->GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        float line = billboard->LineWorldHeight * layout->localScale.Get().y / baseScale;
        glm::vec3 a = lens->WorldToScreenPoint(layout->GetPosition());
        glm::vec3 b = lens->WorldToScreenPoint(layout->GetPosition() + up * line);
        EXPECT_GE(glm::length(glm::vec2(b - a)), billboard->MinLineScreenShare * 960.0f - 0.5f) << c.name;
    }
}

// A chain raises pop-ups over neighbouring buildings at once: the first shows in full, the ones
// that would cover it show only their sum and stand above it, each sum plate clear of the others,
// and every point still reaches the running score.
TEST_F(BillboardFixture, PopUpsThatWouldCoverEachOtherGoCompactAndStack) {
    Input::SetScreenSize(540, 960);
    scene.Destroy(root.Get());
    scene.FlushDestroyed();
    GameObject* cam = scene.FindComponent<Camera>()->gameObject();
    cam->LookAt({0.0f, 5.0f, 0.0f});
    std::vector<Ref<GameObject>> made;
    const glm::vec3 at[] = {{0.0f, 5.0f, 0.0f}, {1.0f, 5.0f, 0.0f}, {0.0f, 6.0f, 1.0f}, {40.0f, 5.0f, 0.0f}};
    for (glm::vec3 p : at) {
        GameObject* o = scene.Instantiate([](Scene& s) { return BuildScoreBillboard(s); }, p);
        o->GetComponent<ScoreBillboard>()->SetScores(3, 10, 20, 30, 0, 2, 120);
        o->GetComponent<ScoreBillboard>()->LaunchAnimation();
        made.emplace_back(o);
    }
    scene.Frame(1.0f / 30.0f);
    EXPECT_EQ(scoring->GetCurrentPoints(), 4 * 120);
    auto controller = [&](size_t i) { return made[i]->GetComponent<ScoreAnimController>(); };
    EXPECT_FALSE(controller(0)->compact);
    EXPECT_TRUE(controller(1)->compact);
    EXPECT_TRUE(controller(2)->compact);
    EXPECT_FALSE(controller(3)->compact) << "one far away has room of its own";

    auto* lens = cam->GetComponent<Camera>();
    struct Plate {
        float top, bottom, left, right;
    };
    auto sumPlate = [&](size_t i) {
        GameObject* sum = made[i]->Find("Billboard/Layout/Sum");
        glm::mat4 w = sum->WorldMatrix();
        Plate p{1e9f, -1e9f, 1e9f, -1e9f};
        for (glm::vec2 c : {glm::vec2(-3.5f, -1.9f), glm::vec2(3.5f, 1.9f)}) {
            glm::vec3 s = lens->WorldToScreenPoint(glm::vec3(w * glm::vec4(c, 0.0f, 1.0f)));
            p.top = std::min(p.top, s.y);
            p.bottom = std::max(p.bottom, s.y);
            p.left = std::min(p.left, s.x);
            p.right = std::max(p.right, s.x);
        }
        return p;
    };
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j) {
            Plate a = sumPlate(i), b = sumPlate(j);
            bool apart = a.bottom <= b.top || b.bottom <= a.top || a.right <= b.left || b.right <= a.left;
            EXPECT_TRUE(apart) << "sum plates " << i << " and " << j << " overlap";
        }
    // The compact ones show no block scores, only their sum.
    for (int frame = 0; frame < 60; ++frame) scene.Frame(1.0f / 30.0f);
    EXPECT_FALSE(made[1]->Find("Billboard/Layout/Score1/Visual")->ActiveSelf());
    EXPECT_TRUE(made[1]->Find("Billboard/Layout/Sum/Visual")->ActiveSelf());
    EXPECT_TRUE(made[0]->Find("Billboard/Layout/Score1/Visual")->ActiveSelf());
}
