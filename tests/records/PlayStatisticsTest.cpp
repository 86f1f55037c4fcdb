// The time played counts the real time of a game in play on a fake clock: not the game's clamped frame
// times, not the title or the pause, and not a suspend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "board/BoardGrowHandler.h"
#include "gui/GameState.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"

using namespace hr;

namespace {

struct StatisticsScene : ::testing::Test {
    std::string storePath;
    std::unique_ptr<Scene> scene;
    double now = 1000.0;

    void SetUp() override {
        storePath = ::testing::TempDir() + "records_statistics_" + std::to_string(getpid()) + ".db";
        RemoveStore();
        SettingsStore::OpenInstance(storePath);
        scene = std::make_unique<Scene>();
        scene->BeginBuild();
        scene->CreateObject("GameState")->AddComponent<GameState>();
        test_support::AddRecordManagers(*scene);
        scene->CreateObject("PersistenceManager")->AddComponent<PersistenceManager>();
        // The session the test opens shows the production line.
        scene->CreateObject("SolverServer")->AddComponent<SolverServer>();
        scene->CreateObject("BoardGrow")->AddComponent<BoardGrowHandler>();
        scene->CreateObject("BuildingGenerator")->AddComponent<BuildingGenerator>();
        scene->CreateObject("PlayStatistics")->AddComponent<PlayStatistics>()->clock = [this] { return now; };
        scene->EndBuild();
    }
    void TearDown() override {
        scene.reset();
        SettingsStore::CloseInstance();
        RemoveStore();
    }
    void RemoveStore() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((storePath + suffix).c_str());
    }
    // Frames as a slow machine draws them: the game's step is clamped, the clock runs on.
    void Frames(int n, double secondsEach) {
        for (int i = 0; i < n; ++i) {
            now += secondsEach;
            scene->Frame(1.0f / 60.0f);
        }
    }
    static long long Played() { return PlayStatistics::Instance->Get("seconds_played"); }
};

}  // namespace

TEST_F(StatisticsScene, TimePlayedIsTheRealTimeInPlay) {
    Frames(40, 0.25);  // the title
    EXPECT_EQ(Played(), 0);
    GameState::Instance->OpenGameSession(false);
    Frames(40, 0.25);
    EXPECT_EQ(Played(), 10);
    GameState::Instance->Pause = true;
    Frames(40, 0.25);
    EXPECT_EQ(Played(), 10);
    GameState::Instance->Pause = false;
    // A machine asleep for an hour between two frames.
    Frames(1, 3600.0);
    const long long afterSleep = 10 + static_cast<long long>(PlayStatistics::MaxCountedGap);
    EXPECT_EQ(Played(), afterSleep);
    // The app in the background: the time there is not played.
    PlayStatistics::Instance->OnApplicationPause(true);
    now += 500.0;
    PlayStatistics::Instance->OnApplicationPause(false);
    Frames(1, 0.0);
    EXPECT_EQ(Played(), afterSleep);
    Frames(4, 0.25);
    EXPECT_EQ(Played(), afterSleep + 1);
}
