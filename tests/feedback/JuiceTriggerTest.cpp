// The juice triggers against the hub: score steps, height events, stepping modes, empty asset
// entries and the reset that hides everything and restarts the count.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "feedback/JuiceHeightTrigger.h"
#include "feedback/JuiceManager.h"
#include "feedback/JuiceScoreTrigger.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "records/HighScoreManager.h"
#include "support/Managers.h"

using namespace hr;

namespace {

class JuiceTest : public ::testing::Test {
protected:
    void SetUp() override { hub = scene.CreateObject("Juice")->AddComponent<JuiceManager>(); }

    // Inactive assets; a none entry stands for an empty slot.
    std::vector<Ref<GameObject>> Assets(int count, int emptyAt = -1) {
        std::vector<Ref<GameObject>> assets;
        for (int i = 0; i < count; ++i) {
            if (i == emptyAt) {
                assets.emplace_back();
                continue;
            }
            GameObject* o = scene.CreateObject("Asset" + std::to_string(i));
            o->SetActive(false);
            assets.emplace_back(o);
        }
        return assets;
    }
    template <class T>
    T* Trigger(JuiceStepping stepping, std::vector<Ref<GameObject>> assets) {
        auto* t = scene.CreateObject("Trigger")->AddComponent<T>();
        t->stepping = stepping;
        t->juiceAssets = std::move(assets);
        t->_debug = true;
        scene.Frame(0.016f);  // Start subscribes
        return t;
    }
    static std::string Shown(const std::vector<Ref<GameObject>>& assets) {
        std::string s;
        for (const auto& a : assets) s += !a ? '-' : (a->ActiveSelf() ? '1' : '0');
        return s;
    }

    Scene scene;
    JuiceManager* hub = nullptr;
};

TEST_F(JuiceTest, ScoreStepsShowAssetsAsTheRunningScoreGrows) {
    struct Case {
        JuiceStepping stepping;
        std::vector<int> scores;
        std::vector<std::string> shownAfterEach;
        int usedPoints;
    };
    const std::vector<Case> cases = {
        {JuiceStepping::OneByOne, {150, 450, 500}, {"0000", "1100", "1100"}, 400},
        {JuiceStepping::OneByOne, {200, 400, 1400}, {"1000", "1100", "1111"}, 1400},
        {JuiceStepping::AllAtOnce, {199, 200}, {"0000", "1111"}, 200},
        {JuiceStepping::AllAtOnce, {650}, {"1111"}, 600},
    };
    for (const Case& c : cases) {
        if (GameObject* old = scene.FindObject("Trigger")) scene.Destroy(old);
        scene.FlushDestroyed();
        auto assets = Assets(4);
        auto* trigger = Trigger<JuiceScoreTrigger>(c.stepping, assets);
        for (size_t i = 0; i < c.scores.size(); ++i) {
            hub->OnScoreGain(c.scores[i]);
            EXPECT_EQ(Shown(assets), c.shownAfterEach[i]) << "score " << c.scores[i];
        }
        EXPECT_EQ(trigger->UsedPoints(), c.usedPoints);
    }
}

TEST_F(JuiceTest, AssetLinesNameThresholdAndIndex) {
    LogCapture log;
    auto assets = Assets(3);
    auto* score = Trigger<JuiceScoreTrigger>(JuiceStepping::OneByOne, assets);
    score->triggerAtScoreGainOf = 100;
    hub->OnScoreGain(250);
    EXPECT_TRUE(log.Contains("JUICY SCORE 100 : Asset 0"));
    EXPECT_TRUE(log.Contains("JUICY SCORE 100 : Asset 1"));
    EXPECT_FALSE(log.Contains("JUICY SCORE 100 : Asset 2"));
    hub->Reset();
    EXPECT_TRUE(log.Contains("JUICY SCORE RESET"));
}

TEST_F(JuiceTest, HeightTriggerShowsOneMoreAssetPerTallEvent) {
    auto assets = Assets(3);
    auto* trigger = Trigger<JuiceHeightTrigger>(JuiceStepping::OneByOne, assets);
    LogCapture log;
    const std::vector<std::pair<int, std::string>> events = {{2, "000"}, {3, "100"}, {1, "100"},
                                                             {7, "110"}, {3, "111"}, {4, "111"}};
    for (const auto& [height, shown] : events) {
        hub->OnHeightGain(height);
        EXPECT_EQ(Shown(assets), shown) << "height " << height;
    }
    // Steps keep counting past the assets.
    EXPECT_EQ(trigger->CurrentStep(), 4);
    EXPECT_EQ(log.Count("JUICY HEIGHT 3 : Asset"), 3);
}

TEST_F(JuiceTest, HeightAllAtOnceWaitsForTheThreshold) {
    auto assets = Assets(3);
    auto* trigger = Trigger<JuiceHeightTrigger>(JuiceStepping::AllAtOnce, assets);
    trigger->triggerAtHeightOf = 5;
    hub->OnHeightGain(4);
    EXPECT_EQ(Shown(assets), "000");
    hub->OnHeightGain(5);
    EXPECT_EQ(Shown(assets), "111");
}

TEST_F(JuiceTest, EmptyEntryIsSkippedButCountsItsStep) {
    auto assets = Assets(3, 1);
    auto* trigger = Trigger<JuiceHeightTrigger>(JuiceStepping::OneByOne, assets);
    hub->OnHeightGain(3);
    hub->OnHeightGain(3);
    EXPECT_EQ(Shown(assets), "1-0");
    hub->OnHeightGain(3);
    EXPECT_EQ(Shown(assets), "1-1");
    EXPECT_EQ(trigger->CurrentStep(), 3);

    auto scoreAssets = Assets(3, 0);
    Trigger<JuiceScoreTrigger>(JuiceStepping::AllAtOnce, scoreAssets);
    hub->OnScoreGain(300);
    EXPECT_EQ(Shown(scoreAssets), "-11");
}

TEST_F(JuiceTest, ResetHidesEverythingAndCountsScoreFromZeroAgain) {
    auto scoreAssets = Assets(3);
    auto heightAssets = Assets(2);
    auto* score = Trigger<JuiceScoreTrigger>(JuiceStepping::OneByOne, scoreAssets);
    auto* height = Trigger<JuiceHeightTrigger>(JuiceStepping::OneByOne, heightAssets);
    hub->OnScoreGain(450);
    hub->OnHeightGain(3);
    ASSERT_EQ(Shown(scoreAssets), "110");
    ASSERT_EQ(Shown(heightAssets), "10");

    hub->Reset();
    EXPECT_EQ(Shown(scoreAssets), "000");
    EXPECT_EQ(Shown(heightAssets), "00");
    EXPECT_EQ(score->UsedPoints(), 0);
    EXPECT_EQ(score->CurrentStep(), 0);
    EXPECT_EQ(height->CurrentStep(), 0);

    // The new game's first 200 points show the first asset again.
    hub->OnScoreGain(210);
    EXPECT_EQ(Shown(scoreAssets), "100");
}

TEST_F(JuiceTest, BadThresholdsAndHugeGainsStayBounded) {
    auto assets = Assets(2);
    auto* zero = Trigger<JuiceScoreTrigger>(JuiceStepping::OneByOne, assets);
    zero->triggerAtScoreGainOf = 0;
    hub->OnScoreGain(500);
    EXPECT_EQ(Shown(assets), "00");
    EXPECT_EQ(zero->UsedPoints(), 0);

    zero->triggerAtScoreGainOf = 1;
    hub->OnScoreGain(INT_MAX);
    EXPECT_EQ(Shown(assets), "11");
    EXPECT_EQ(zero->CurrentStep(), INT_MAX);
    EXPECT_EQ(zero->UsedPoints(), INT_MAX);
}

TEST_F(JuiceTest, DestroyedTriggerNoLongerListens) {
    auto assets = Assets(1);
    auto* trigger = Trigger<JuiceHeightTrigger>(JuiceStepping::AllAtOnce, assets);
    ASSERT_EQ(hub->HeightRaiseEvent.SubscriberCount(), 1);
    scene.Destroy(trigger->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(hub->HeightRaiseEvent.SubscriberCount(), 0);
    hub->OnHeightGain(9);
    EXPECT_EQ(Shown(assets), "0");
}

TEST_F(JuiceTest, ScoringHandsTheRunningScoreToTheTriggers) {
    auto assets = Assets(3);
    Trigger<JuiceScoreTrigger>(JuiceStepping::OneByOne, assets);
    test_support::AddScoringManagers(scene);
    auto* scoring = scene.CreateObject("Score")->AddComponent<HighScoreManager>();
    std::vector<int> raised;
    hub->ScoreRaiseEvent.Subscribe([&raised](int points) { raised.push_back(points); });

    scoring->SetYourCurrentPoints(120);
    scoring->SetYourCurrentPoints(100);
    EXPECT_EQ(raised, (std::vector<int>{120, 220}));
    EXPECT_EQ(Shown(assets), "100");
}

}  // namespace
