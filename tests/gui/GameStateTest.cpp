// Sessions, board resets before later games, saves on app pause and quit, and the double-tap option.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GameFlowLinks.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

using namespace hr;

namespace {

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        GameFlowLinks::SetTrace([this](const std::string& call) { calls.push_back(call); });
        GameFlowLinks::SetResetBoardOverride([this](OnClearBoardCallback clear, OnGrowDoneCallback grow) {
            onClear = std::move(clear);
            onGrow = std::move(grow);
        });
    }
    void TearDown() override { GameFlowLinks::ClearTestHooks(); }

    GameState* Make() { return scene.CreateObject("GameFlow")->AddComponent<GameState>(); }
    // Plays the board's reset to its end: cleared, then grown back.
    void FinishReset() {
        if (onClear) onClear();
        if (onGrow) onGrow(false);
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Scene scene;
    std::vector<std::string> calls;
    OnClearBoardCallback onClear;
    OnGrowDoneCallback onGrow;
};

TEST_F(GameStateTest, FirstGameKeepsTheBoardAndLaterGamesResetIt) {
    GameState* state = Make();
    EXPECT_TRUE(state->Pause);
    state->StartNewGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Camera.ResetView", "Production.Show 1"}));
    EXPECT_FALSE(state->Pause);
    EXPECT_TRUE(state->HasGameStateToPersist());

    state->CloseGameSession();
    EXPECT_EQ(Count("Persistence.InvalidateSavedGame"), 1);
    EXPECT_EQ(Count("Audio.ResetMusicTrackVolumes"), 1);
    EXPECT_FALSE(state->HasGameStateToPersist());
    state->Pause = true;
    calls.clear();

    state->StartNewGame();
    // The session waits for the regrown board; the points reset only once it is clear.
    EXPECT_EQ(calls, (std::vector<std::string>{"Camera.ResetView", "Board.ResetBoard"}));
    EXPECT_TRUE(state->Pause);
    EXPECT_FALSE(state->HasGameStateToPersist());
    FinishReset();
    EXPECT_EQ(calls, (std::vector<std::string>{"Camera.ResetView", "Board.ResetBoard",
                                               "Score.ResetYourCurrentPoints", "Production.Show 0"}));
    EXPECT_FALSE(state->Pause);
    EXPECT_TRUE(state->HasGameStateToPersist());
    EXPECT_EQ(state->GameMode, GameMode::Standard);
}

TEST_F(GameStateTest, TutorialLevelsResetWithoutClearingPointsAndAreNeverSaved) {
    GameState* state = Make();
    state->StartNextTutorialLevel();
    EXPECT_EQ(state->GameMode, GameMode::Tutorial);
    EXPECT_FALSE(onClear);
    FinishReset();
    EXPECT_EQ(calls, (std::vector<std::string>{"Board.ResetBoard", "Production.Show 0"}));
    EXPECT_FALSE(state->Pause);
    state->OnApplicationPause(true);
    state->OnApplicationQuit();
    EXPECT_EQ(Count("Persistence.PersistsGameLevel"), 0);

    // The game after a tutorial starts on a fresh board.
    state->CloseTutorialSession();
    calls.clear();
    state->StartNewGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Camera.ResetView", "Board.ResetBoard"}));
}

TEST_F(GameStateTest, SavesOnlyAStandardSessionWhenTheAppGoesAwayOrQuits) {
    struct Case {
        const char* name;
        bool openGame;
        bool closeAgain;
        bool pauseStatus;
        int saves;
    };
    const Case cases[] = {
        {"background during a game", true, false, true, 1},
        {"back to the foreground", true, false, false, 0},
        {"title before any game", false, false, true, 0},
        {"after quitting the game", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        GameState* state = local.CreateObject("GameFlow")->AddComponent<GameState>();
        if (c.openGame) state->StartNewGame();
        if (c.closeAgain) state->CloseGameSession();
        calls.clear();
        state->OnApplicationPause(c.pauseStatus);
        EXPECT_EQ(Count("Persistence.PersistsGameLevel"), c.saves);
        calls.clear();
        state->OnApplicationQuit();
        EXPECT_EQ(Count("Persistence.PersistsGameLevel"), c.openGame && !c.closeAgain ? 1 : 0);
    }
}

TEST_F(GameStateTest, BoardOnlyResetOpensNoSession) {
    GameState* state = Make();
    state->ResetBoardOnly();
    EXPECT_FALSE(onClear);
    EXPECT_FALSE(onGrow);
    EXPECT_TRUE(state->Pause);
    EXPECT_FALSE(state->HasGameStateToPersist());
}

TEST_F(GameStateTest, DoubleTapOptionIsRestoredAndStored) {
    struct Case {
        const char* name;
        int stored;  // -1: no key
        bool on;
        const char* logLine;
        int storedAfter;
    };
    const Case cases[] = {
        {"no key", -1, false, "No DoubleTapInput Key", -1},
        {"on", 1, true, "DoubleTapInput On", 1},
        {"off", 0, false, "DoubleTapInput Off", 0},
        {"other value", 7, false, "DoubleTapInput Off", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore* store = SettingsStore::Instance();
        store->DeleteAll();
        if (c.stored >= 0) store->SetInt(GameState::DoubleTapKey, c.stored);
        LogCapture log;
        Scene local;
        GameState* state = local.CreateObject("GameFlow")->AddComponent<GameState>();
        EXPECT_EQ(state->IsDoubleTapInputOn(), c.on);
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_EQ(store->HasKey(GameState::DoubleTapKey), c.storedAfter >= 0);
        if (c.storedAfter >= 0) {
            EXPECT_EQ(store->GetInt(GameState::DoubleTapKey), c.storedAfter);
        }
    }
}

TEST_F(GameStateTest, ToggleFlipsAndStoresEachTime) {
    GameState* state = Make();
    LogCapture log;
    EXPECT_TRUE(state->ToggleDoubleTapInput());
    EXPECT_EQ(SettingsStore::Instance()->GetInt(GameState::DoubleTapKey), 1);
    EXPECT_TRUE(log.Contains("Saved Options: DoubleTapInput 1"));
    EXPECT_FALSE(state->ToggleDoubleTapInput());
    EXPECT_EQ(SettingsStore::Instance()->GetInt(GameState::DoubleTapKey), 0);
    EXPECT_TRUE(log.Contains("Saved Options: DoubleTapInput 0"));
}

TEST_F(GameStateTest, DeleteSettingsStoreClearsEverythingBeforeTheOptionIsRead) {
    SettingsStore::Instance()->SetInt(GameState::DoubleTapKey, 1);
    SettingsStore::Instance()->SetInt("HighScore", 500);
    std::string error;
    ASSERT_TRUE(EditorValues::Instance().AddOverride("GameState.deleteSettingsStore=true", error)) << error;
    Scene local;
    GameObject* o = local.CreateObject("GameFlow");
    // Overrides apply as the engine awakens a component, as they do for scene data.
    local.BeginBuild();
    GameState* state = o->AddComponent<GameState>();
    local.EndBuild();
    EditorValues::Instance().ClearOverrides();
    EXPECT_FALSE(state->IsDoubleTapInputOn());
    EXPECT_FALSE(SettingsStore::Instance()->HasKey("HighScore"));
    EXPECT_FALSE(SettingsStore::Instance()->HasKey(GameState::DoubleTapKey));
}

}  // namespace
