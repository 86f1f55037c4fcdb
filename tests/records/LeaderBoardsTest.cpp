// The leaderboard link over the local game services, with the records' scene data, the scoring and
// the debug text: sign-in on the next frame, the exchange of the high score with the online score in
// both directions, the clamp of a 64-bit online score, and a failed sign-in retried from the button.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/SceneParts.h"
#include "content/screens/LeaderboardScreen.h"
#include "debug/DebugManager.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/StoreTable.h"
#include "platform/Ui.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/LeaderBoards.h"

using namespace hr;

namespace {

struct LeaderBoardScene : ::testing::Test {
    std::string storePath;
    std::unique_ptr<Scene> scene;
    UiText* debugText = nullptr;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storePath = ::testing::TempDir() + "records_leaderboard_" + info->name() + "_" +
                    std::to_string(getpid()) + ".db";
        RemoveStore();
        SettingsStore::OpenInstance(storePath);
        GameServices::SetInstance(nullptr);
        ScriptHooks::Clear();
    }

    void TearDown() override {
        scene.reset();
        ScriptHooks::Clear();
        GameServices::SetInstance(nullptr);
        SettingsStore::CloseInstance();
        RemoveStore();
    }

    void RemoveStore() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((storePath + suffix).c_str());
    }

    static LocalGameServices* Services() {
        return dynamic_cast<LocalGameServices*>(GameServices::Instance());
    }

    // An earlier session on another install reported this score; the game starts with a fresh client.
    static void SeedOnlineScore(long long score) {
        LocalGameServices* services = Services();
        services->InitializeRuntime();
        services->Initialize();
        services->Poll();
        ASSERT_TRUE(services->IsInitialized());
        services->ReportScore(score, LeaderBoards::LeaderBoardName);
        GameServices::SetInstance(nullptr);
    }

    void Build(int localHighScore) {
        SettingsStore::Instance()->SetInt("HighScore", localHighScore);
        scene = std::make_unique<Scene>();
        scene->BeginBuild();
        GameObject* debugObject = scene->CreateObject("DebugManager");
        debugText = scene->CreateObject("DebugText", debugObject)->AddComponent<UiText>();
        auto* debug = debugObject->AddComponent<DebugManager>();
        debug->debugText = debugText;
        debug->debugOnDevice = true;
        AddRecordsObjects(*scene);
        scene->CreateObject("JuiceManager")->AddComponent<JuiceManager>();
        scene->CreateObject("GameState")->AddComponent<GameState>();
        scene->CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
        scene->EndBuild();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.0f / 60.0f);
    }

    static long long OnlineBest() {
        long long value = -1;
        return Services()->BestScore(LeaderBoards::LeaderBoardName, value) ? value : -1;
    }
};

}  // namespace

TEST_F(LeaderBoardScene, SignInCompletesOnTheNextFrameAndLoadsTheScore) {
    LogCapture log;
    Build(0);
    Frames(1);
    EXPECT_FALSE(GameServices::Instance()->IsInitialized());
    EXPECT_TRUE(log.Contains("Leaderboards: init game service"));
    // The scoring asked before the sign-in was through.
    EXPECT_TRUE(log.Contains("Leaderboards: loading service not initialized"));
    Frames(1);
    EXPECT_TRUE(GameServices::Instance()->IsInitialized());
    EXPECT_TRUE(log.Contains("Leaderboards: user logged in."));
    Frames(1);
    EXPECT_TRUE(log.Contains("Leaderboards: no score reported to highscores"));
    EXPECT_NE(OnlineBest(), 1050);
}

TEST_F(LeaderBoardScene, HighScoreIsExchangedWithTheOnlineScore) {
    struct Case {
        const char* name;
        int local;
        long long online;
        int expectedHighScore;
        long long expectedOnline;
        int submissions;
    };
    const Case cases[] = {
        {"OnlineHigherIsAdopted", 300, 900, 900, 900, 0},
        {"LocalHigherIsSubmitted", 900, 300, 900, 900, 1},
        {"EqualChangesNothing", 500, 500, 500, 500, 0},
        // A score beyond 32 bits saturates instead of wrapping to 705032704.
        {"HugeOnlineScoreIsClamped", 100, 5000000000LL, INT_MAX, 5000000000LL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedOnlineScore(c.online);
        LogCapture log;
        Build(c.local);
        Frames(4);
        EXPECT_TRUE(log.Contains("Leaderboards: your score is: " + std::to_string(c.online)));
        EXPECT_EQ(debugText->text, "Downloaded score " + std::to_string(c.online));
        EXPECT_EQ(HighScoreManager::Instance->GetHighScore(), c.expectedHighScore);
        EXPECT_EQ(SettingsStore::Instance()->GetInt("HighScore"), c.expectedHighScore);
        EXPECT_EQ(log.Count("Leaderboards: submitting score ..."), c.submissions);
        EXPECT_EQ(OnlineBest(), c.expectedOnline);
        scene.reset();
        GameServices::SetInstance(nullptr);
        SettingsStore::CloseInstance();
        RemoveStore();
        SettingsStore::OpenInstance(storePath);
    }
}

TEST_F(LeaderBoardScene, NewHighScoreAtGameOverIsReported) {
    Build(200);
    Frames(3);
    HighScoreManager::Instance->SetYourCurrentPoints(650);
    HighScoreManager::Instance->UpdateHighScoreData();
    EXPECT_EQ(OnlineBest(), 650);
    EXPECT_EQ(debugText->text, "Submitting score 650");
    // A game below the best reports nothing.
    HighScoreManager::Instance->ResetYourCurrentPoints();
    HighScoreManager::Instance->SetYourCurrentPoints(100);
    LogCapture log;
    HighScoreManager::Instance->UpdateHighScoreData();
    EXPECT_EQ(log.Count("Leaderboards: submitting score ..."), 0);
}

// A daily city shows and has to beat that day's best, and never touches the standard high score.
TEST_F(LeaderBoardScene, DailyCityShowsAndBeatsTheDaysOwnBest) {
    StoreTable(DailyCity::TableName).Put("2026-12-24", 720);
    Build(1490);
    scene->CreateObject("GameState")->AddComponent<GameState>();
    UiText* best = scene->CreateObject("BestField")->AddComponent<UiText>();
    HighScoreManager* scoring = HighScoreManager::Instance;
    scoring->highScoreBoards.emplace_back(best);
    Frames(3);
    EXPECT_EQ(best->text, "1490");

    GameState::Instance->Daily = true;
    DailyCity::Instance->BeginSession("2026-12-24");
    Frames(1);
    EXPECT_EQ(best->text, "720");
    scoring->SetYourCurrentPoints(700);
    EXPECT_FALSE(scoring->IsNewBest());
    scoring->SetYourCurrentPoints(350);  // 1050 in all: the day's best beaten, not the high score
    EXPECT_TRUE(scoring->IsNewBest());
    EXPECT_FALSE(scoring->CountsForHighScore());
    EXPECT_TRUE(DailyCity::Instance->OnFinished(scoring->GetCurrentPoints()));
    Frames(1);
    EXPECT_EQ(best->text, "1050");
    EXPECT_EQ(DailyCity::Instance->BestOf("2026-12-24"), 1050);
    EXPECT_EQ(scoring->GetHighScore(), 1490);
    EXPECT_NE(OnlineBest(), 1050);

    // The next standard game shows the high score again; 1050 is no best there.
    GameState::Instance->Daily = false;
    Frames(1);
    EXPECT_EQ(best->text, "1490");
    EXPECT_FALSE(scoring->IsNewBest());
}

// Signed out, a new best is not kept for later; the leaderboard button signs in again, the score
// load after it makes the scoring submit the higher local score, and the next press shows the screen.
TEST_F(LeaderBoardScene, FailedSignInIsRetriedFromTheLeaderboardButton) {
    SeedOnlineScore(100);
    SettingsStore::Instance()->SetInt(LocalGameServices::SignInFailsKey, 1);
    LogCapture log;
    Build(0);
    Frames(3);
    EXPECT_TRUE(log.Contains("Leaderboards: user login failed."));
    EXPECT_EQ(debugText->text, "User login failed.");
    EXPECT_FALSE(GameServices::Instance()->IsInitialized());

    HighScoreManager::Instance->SetYourCurrentPoints(700);
    HighScoreManager::Instance->UpdateHighScoreData();
    EXPECT_TRUE(log.Contains("Leaderboards: submitting service not initialized"));
    EXPECT_EQ(OnlineBest(), 100);

    // Still failing: the press only retries.
    LeaderBoards::instance->ShowLeaderBoardUi();
    Frames(2);
    EXPECT_EQ(log.Count("Leaderboards: retry init Game Service"), 1);
    EXPECT_EQ(log.Count("Leaderboards: user login failed."), 2);
    EXPECT_EQ(LeaderboardScreen::Find(*scene), nullptr);

    SettingsStore::Instance()->SetInt(LocalGameServices::SignInFailsKey, 0);
    LeaderBoards::instance->ShowLeaderBoardUi();
    EXPECT_EQ(debugText->text, "User login retry.");
    EXPECT_EQ(LeaderboardScreen::Find(*scene), nullptr);
    Frames(3);
    EXPECT_TRUE(GameServices::Instance()->IsInitialized());
    EXPECT_EQ(OnlineBest(), 700);
    EXPECT_EQ(HighScoreManager::Instance->GetHighScore(), 700);

    LeaderBoards::instance->ShowLeaderBoardUi();
    EXPECT_TRUE(log.Contains("Leaderboards: showing UI ..."));
    LeaderboardScreen* screen = LeaderboardScreen::Find(*scene);
    ASSERT_NE(screen, nullptr);
    Frames(30);
    EXPECT_TRUE(screen->IsShown());
    std::vector<LocalGameServices::Entry> entries = Services()->TopScores(LeaderBoards::LeaderBoardName, 10);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value, 700);
    EXPECT_EQ(entries[0].date.size(), 10u);  // YYYY-MM-DD
    EXPECT_EQ(screen->rows[0]->text, LeaderboardScreen::RowText(1, entries[0]));
    EXPECT_EQ(screen->rows[1]->text, LeaderboardScreen::RowText(2, entries[1]));
    EXPECT_EQ(screen->rows[2]->text, "");
    EXPECT_FALSE(screen->emptyText->visible);
    screen->Close();
    Frames(30);
    EXPECT_FALSE(screen->IsShown());
}

TEST(LeaderBoardScore, ClampsToThe32BitRange) {
    struct Case {
        long long online;
        int expected;
    };
    const Case cases[] = {{0, 0},
                          {123456, 123456},
                          {INT_MAX, INT_MAX},
                          {static_cast<long long>(INT_MAX) + 1, INT_MAX},
                          {LLONG_MAX, INT_MAX},
                          {static_cast<long long>(INT_MIN) - 1, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(LeaderBoards::ClampScore(c.online), c.expected) << c.online;
}

// Without a store file the local player's records stay in memory, best first, and only new bests count.
TEST(LocalGameServicesMemory, KeepsOnlyNewBests) {
    SettingsStore::CloseInstance();
    LocalGameServices services;
    services.ReportScore(50, "highscores");  // signed out: dropped
    services.InitializeRuntime();
    services.Initialize();
    services.Poll();
    ASSERT_TRUE(services.IsInitialized());
    for (long long score : {300, 200, 300, 800}) services.ReportScore(score, "highscores");
    std::vector<LocalGameServices::Entry> top = services.TopScores("highscores", 10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].value, 800);
    EXPECT_EQ(top[1].value, 300);
    EXPECT_TRUE(services.TopScores("other", 10).empty());
}

// In the real game the screen covers the title: the start button cannot be reached until the
// leaderboard button's second press closes it again.
TEST(LeaderBoardScreenInGame, CoversTheTitleUntilClosed) {
    std::string dir = ::testing::TempDir() + "records_leaderboard_screen_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/script.txt") << "settle\nbutton leaderboard\nsettle\nbutton start\nsettle\ndump\n"
                                          "button leaderboard\nsettle\nbutton start\nsettle\ndump\n";
    std::string command = std::string(HIGHRISE_BINARY) +
                          " --seed 3 --set TutorialManager.noTutorials=true --data-dir " + dir +
                          "/data --script " + dir + "/script.txt 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    size_t first = output.find("screen ");
    size_t second = output.find("screen ", first + 1);
    ASSERT_NE(second, std::string::npos) << output;
    EXPECT_EQ(output.substr(first, output.find('\n', first) - first), "screen ReturnToTitel");
    EXPECT_EQ(output.substr(second, output.find('\n', second) - second), "screen StartGame");
}
