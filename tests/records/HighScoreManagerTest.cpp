// Scoring: height points in both modes, interval points spent on bombs, the running-score display,
// the stored high score and the exchange with the online score.
#include <gtest/gtest.h>

#include <optional>

#include "content/BillboardTemplate.h"
#include "debug/DebugManager.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "gui/ScoreAnimController.h"
#include "gui/ScoreBillboard.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "records/HighScoreManager.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "support/Managers.h"

using namespace hr;

namespace {
using hr::test_support::AddScoringManagers;

struct ScoringFixture : ::testing::Test {
    Scene scene;
    HighScoreManager* scoring = nullptr;
    UiText* current = nullptr;
    UiText* best = nullptr;

    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        GameServices::SetInstance(nullptr);  // a fresh client: no online best from an earlier test
    }

    void Build(int storedHighScore = -1) {
        if (storedHighScore >= 0) SettingsStore::Instance()->SetInt("HighScore", storedHighScore);
        AddScoringManagers(scene);
        scene.Instantiate([&](Scene& s) {
            GameObject* root = s.CreateObject("HighScoreManager");
            current = s.CreateObject("CurrentScore", root)->AddComponent<UiText>();
            best = s.CreateObject("HighScore", root)->AddComponent<UiText>();
            scoring = root->AddComponent<HighScoreManager>();
            scoring->currentScoreBoards = {current};
            scoring->highScoreBoards = {best};
            return root;
        });
    }
    void TearDown() override { SettingsStore::Instance()->DeleteAll(); }
};
}  // namespace

TEST_F(ScoringFixture, HeightPointsByMode) {
    Build();
    struct Case {
        HeightPointMode mode;
        std::vector<int> list;
        int height;
        int expected;
    };
    const std::vector<int> ten = {0, 11, 22, 33, 44, 55, 66, 77, 88, 99};  // length 10
    const Case cases[] = {
        {HeightPointMode::Linear, {}, 7, 70},
        {HeightPointMode::Linear, ten, 3, 30},  // the list plays no part in Linear mode
        {HeightPointMode::List, ten, 1, 11},
        {HeightPointMode::List, ten, 9, 99},
        {HeightPointMode::List, ten, 10, 10},  // past the end of the list
        {HeightPointMode::List, ten, 25, 10},
        {HeightPointMode::List, ten, 0, 10},  // entry 0 is never used
        {HeightPointMode::List, ten, -3, 10},
        {HeightPointMode::List, {}, 4, 10},  // an empty list gives 10 for every block
    };
    for (const Case& c : cases) {
        scoring->heightPointMode = c.mode;
        scoring->heightPoints = c.list;
        EXPECT_EQ(scoring->GetHeightPoints(c.height), c.expected)
            << "mode " << static_cast<int>(c.mode) << " height " << c.height;
    }
}

TEST_F(ScoringFixture, IntervalPointsAreSpentOnlyWhenTheThresholdIsReached) {
    Build();
    scoring->SetYourCurrentPoints(700);
    EXPECT_FALSE(scoring->CheckIntervalPointsReached(750));
    EXPECT_EQ(scoring->GetIntervalPoints(), 700);
    scoring->SetYourCurrentPoints(100);
    EXPECT_TRUE(scoring->CheckIntervalPointsReached(750));
    EXPECT_EQ(scoring->GetIntervalPoints(), 50);
    EXPECT_EQ(scoring->GetCurrentPoints(), 800);  // the running score is not spent
    EXPECT_FALSE(scoring->CheckIntervalPointsReached(750));
    // Exactly the threshold is enough and leaves nothing.
    scoring->SetYourCurrentPoints(700);
    EXPECT_TRUE(scoring->CheckIntervalPointsReached(750));
    EXPECT_EQ(scoring->GetIntervalPoints(), 0);
}

TEST_F(ScoringFixture, RunningScoreShowsFiveZerosAtZeroAndPlainDigitsOtherwise) {
    Build();
    scene.Frame(0.016f);
    EXPECT_EQ(current->text, "00000");
    scoring->SetYourCurrentPoints(120);
    EXPECT_EQ(current->text, "120");
    scoring->SetYourCurrentPoints(123456);
    EXPECT_EQ(current->text, "123576");
    scoring->ResetYourCurrentPoints();
    EXPECT_EQ(current->text, "00000");
    EXPECT_EQ(scoring->GetCurrentPoints(), 0);
    EXPECT_EQ(scoring->GetIntervalPoints(), 0);
    EXPECT_EQ(HighScoreManager::CurrentPointsText(-5), "00000");
}

TEST_F(ScoringFixture, HighScoreIsLoadedStoredAndNeverLowered) {
    LogCapture log;
    Build(300);
    EXPECT_TRUE(log.Contains("Loaded local highscore: 300"));
    EXPECT_EQ(best->text, "300");

    scoring->SetYourCurrentPoints(200);
    scoring->UpdateHighScoreData();
    EXPECT_EQ(scoring->GetHighScore(), 300);
    EXPECT_FALSE(log.Contains("Saved local highscore"));

    scoring->SetYourCurrentPoints(250);
    scoring->UpdateHighScoreData();
    EXPECT_EQ(scoring->GetHighScore(), 450);
    EXPECT_EQ(SettingsStore::Instance()->GetInt("HighScore"), 450);
    EXPECT_TRUE(log.Contains("Saved local highscore: 450"));
    EXPECT_EQ(best->text, "450");

    // A new game resets the points, never the high score.
    scoring->ResetYourCurrentPoints();
    scoring->UpdateHighScoreData();
    EXPECT_EQ(scoring->GetHighScore(), 450);
}

// A missing or damaged (negative) best both start from 0, and the first scoring game then sets it.
TEST_F(ScoringFixture, MissingOrNegativeHighScoreReadsAsZero) {
    for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{-50}}) {
        SettingsStore::Instance()->DeleteAll();
        if (stored) SettingsStore::Instance()->SetInt("HighScore", *stored);
        LogCapture log;
        Scene local;
        HighScoreManager* manager = nullptr;
        UiText* text = nullptr;
        AddScoringManagers(local);
        local.Instantiate([&](Scene& s) {
            GameObject* root = s.CreateObject("HighScoreManager");
            text = s.CreateObject("HighScore", root)->AddComponent<UiText>();
            manager = root->AddComponent<HighScoreManager>();
            manager->highScoreBoards = {text};
            return root;
        });
        local.Frame(0.016f);
        const std::string label = stored ? std::to_string(*stored) : "missing";
        EXPECT_EQ(manager->GetHighScore(), 0) << label;
        EXPECT_TRUE(log.Contains("Loaded local highscore: 0")) << label;
        EXPECT_EQ(text->text, "0") << label;

        // An empty game must not become a new best.
        manager->UpdateHighScoreData();
        EXPECT_FALSE(log.Contains("Saved local highscore")) << label;
    }
}

TEST_F(ScoringFixture, HigherOnlineScoreIsAdoptedLowerOneKeepsTheLocal) {
    Build(300);
    scoring->OnOnlineHighScoreLoaded(200);
    EXPECT_EQ(scoring->GetHighScore(), 300);
    EXPECT_EQ(SettingsStore::Instance()->GetInt("HighScore"), 300);
    scoring->OnOnlineHighScoreLoaded(900);
    EXPECT_EQ(scoring->GetHighScore(), 900);
    EXPECT_EQ(SettingsStore::Instance()->GetInt("HighScore"), 900);
    EXPECT_EQ(best->text, "900");
}

TEST_F(ScoringFixture, BuildingScoreWithoutBillboardTemplateStillCounts) {
    Build();
    scoring->ShowBuildingScore(glm::vec3(0.0f), 2, {30, 40, 0, 0}, 2, 140);
    EXPECT_EQ(scoring->GetCurrentPoints(), 140);
    EXPECT_EQ(scoring->GetIntervalPoints(), 140);
}

TEST_F(ScoringFixture, BuildingScoreRaisesABillboardThatAddsTheSumAtOnce) {
    Build();
    scoring->scoreBillboardTemplate = [](Scene& s) { return BuildScoreBillboard(s); };
    scoring->ShowBuildingScore(glm::vec3(10.0f, 7.0f, 20.0f), 1, {40, 0, 0, 0}, 1, 40);
    EXPECT_EQ(scoring->GetCurrentPoints(), 40);
    ScoreBillboard* billboard = scene.FindComponent<ScoreBillboard>();
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->ScoreSum(), 40);
    EXPECT_EQ(billboard->gameObject()->GetPosition(), glm::vec3(10.0f, 7.0f, 20.0f));
}

TEST_F(ScoringFixture, ValidSavedGameGivesBackItsPoints) {
    struct Case {
        const char* name;
        int valid;
        int current, interval;
        int expectedCurrent, expectedInterval;
        const char* shown;
    };
    const Case cases[] = {
        {"Valid", 1, 420, 70, 420, 70, "420"},
        {"Invalidated", 0, 420, 70, 0, 0, "00000"},
        {"NegativeIsDamaged", 1, -50, -3, 0, 0, "00000"},
        {"AboveABillionIsDamaged", 1, 2147483600, 1000000001, 0, 0, "00000"},
        {"ABillionIsKept", 1, 1000000000, 70, 1000000000, 70, "1000000000"},
    };
    for (const Case& c : cases) {
        SettingsStore::Instance()->DeleteAll();
        SettingsStore::Instance()->SetInt("ValidSafeGame", c.valid);
        SettingsStore::Instance()->SetInt("CurrentPoints", c.current);
        SettingsStore::Instance()->SetInt("IntervalPoints", c.interval);
        Scene local;
        local.CreateObject("PersistenceManager")->AddComponent<PersistenceManager>();
        HighScoreManager* manager = nullptr;
        UiText* text = nullptr;
        AddScoringManagers(local);
        local.Instantiate([&](Scene& s) {
            GameObject* root = s.CreateObject("HighScoreManager");
            text = s.CreateObject("CurrentScore", root)->AddComponent<UiText>();
            manager = root->AddComponent<HighScoreManager>();
            manager->currentScoreBoards = {text};
            return root;
        });
        local.Frame(0.016f);
        EXPECT_EQ(manager->GetCurrentPoints(), c.expectedCurrent) << c.name;
        EXPECT_EQ(manager->GetIntervalPoints(), c.expectedInterval) << c.name;
        EXPECT_EQ(text->text, c.shown) << c.name;
    }
}

TEST_F(ScoringFixture, ScoreFeedbackHearsTheNewRunningScore) {
    Build();
    JuiceManager* juice = scene.CreateObject("JuiceManager")->AddComponent<JuiceManager>();
    std::vector<int> heard;
    juice->ScoreRaiseEvent.Subscribe([&](int points) { heard.push_back(points); });
    scoring->SetYourCurrentPoints(40);
    scoring->SetYourCurrentPoints(60);
    EXPECT_EQ(heard, (std::vector<int>{40, 100}));
}

TEST_F(ScoringFixture, TheScoreStopsAtTheLimitInsteadOfWrapping) {
    Build();
    scoring->SetYourCurrentPoints(2147483000);
    scoring->SetYourCurrentPoints(5000);
    EXPECT_EQ(scoring->GetCurrentPoints(), 2147483647);
    EXPECT_EQ(scoring->GetIntervalPoints(), 2147483647);
    EXPECT_EQ(current->text, "2147483647");
}

// A kill right after game over must not find the ended game still valid on disk, nor the old best.
TEST_F(ScoringFixture, GameOverWritesTheStoreAtOnce) {
    Build();
    SettingsStore::Instance()->Flush();
    SettingsStore::Instance()->SetInt("ValidSafeGame", 0);
    scoring->SetYourCurrentPoints(120);
    scoring->UpdateHighScoreData();
    EXPECT_FALSE(SettingsStore::Instance()->HasUnflushedChanges());
    EXPECT_EQ(SettingsStore::Instance()->GetInt("HighScore"), 120);
}
