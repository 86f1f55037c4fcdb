// Sessions, board resets before later games, saves on app pause and quit, and the double-tap option.
#include <gtest/gtest.h>

#include "GuiTestScene.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "support/Managers.h"

using namespace hr;
using hr::test::RecordingAudio;
using namespace hr::test_support;

namespace {

// The real "Game" scene with its board grown; the audio notes the music resets.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        OpenGameScene(scene);
        audio = RecordingAudio::Replace(scene);
        resets = BoardResets();
    }
    void TearDown() override { ScriptHooks::Clear(); }

    GameState* State() { return GameState::Instance; }
    void Settle() { RunUntilSettled(scene, &resets); }
    bool BoardAtRest() const { return BoardGrowHandler::Instance->IsAtRest(); }

    Scene scene;
    RecordingAudio* audio = nullptr;
    BoardResets resets;
};

TEST_F(GameStateTest, FirstGameKeepsTheBoardAndLaterGamesResetIt) {
    GameState* state = State();
    EXPECT_TRUE(state->Pause);
    TurnCamera(100.0f);
    state->StartNewGame();
    // The camera is back at once and the board stays as it stands; the line comes in after a moment.
    EXPECT_NEAR(CameraYaw(), CameraSettings::Instance->StartYaw, 0.01f);
    EXPECT_TRUE(BoardAtRest());
    EXPECT_FALSE(state->Pause);
    EXPECT_TRUE(state->HasGameStateToPersist());
    for (int i = 0; i < 600 && !ProductionLineShown(); ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(ProductionLineShown());
    EXPECT_EQ(resets.count, 0);

    state->OnApplicationPause(true);
    ASSERT_TRUE(PersistenceManager::Instance->HasValidSavedGame());
    state->CloseGameSession();
    EXPECT_FALSE(PersistenceManager::Instance->HasValidSavedGame());
    EXPECT_EQ(audio->heard, (std::vector<std::string>{"music reset"}));
    EXPECT_FALSE(state->HasGameStateToPersist());
    state->Pause = true;

    HighScoreManager::Instance->SetYourCurrentPoints(90);
    TurnCamera(100.0f);
    state->StartNewGame();
    // The camera turns back before the board goes down; the session waits for the regrown board and
    // the points reset only once it is clear.
    EXPECT_NEAR(CameraYaw(), CameraSettings::Instance->StartYaw, 0.01f);
    EXPECT_FALSE(BoardAtRest());
    EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 90);
    EXPECT_TRUE(state->Pause);
    EXPECT_FALSE(state->HasGameStateToPersist());
    Settle();
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 0);
    EXPECT_TRUE(ProductionLineShown());
    EXPECT_FALSE(state->Pause);
    EXPECT_TRUE(state->HasGameStateToPersist());
    EXPECT_EQ(state->GameMode, GameMode::Standard);
}

TEST_F(GameStateTest, TutorialLevelsResetWithoutClearingPointsAndAreNeverSaved) {
    GameState* state = State();
    HighScoreManager::Instance->SetYourCurrentPoints(40);
    state->StartNextTutorialLevel();
    EXPECT_EQ(state->GameMode, GameMode::Tutorial);
    EXPECT_TRUE(state->Pause);
    Settle();
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 40);
    EXPECT_TRUE(ProductionLineShown());
    EXPECT_FALSE(state->Pause);
    state->OnApplicationPause(true);
    state->OnApplicationQuit();
    EXPECT_FALSE(PersistenceManager::Instance->HasValidSavedGame());

    // The game after a tutorial starts on a fresh board.
    state->CloseTutorialSession();
    state->StartNewGame();
    EXPECT_FALSE(BoardAtRest());
    Settle();
    EXPECT_EQ(resets.count, 2);
}

TEST_F(GameStateTest, SavesOnlyAStandardSessionWhenTheAppGoesAwayOrQuits) {
    struct Case {
        const char* name;
        bool openGame;
        bool closeAgain;
        bool pauseStatus;
        bool saved;
    };
    const Case cases[] = {
        // First, on the fresh state: nothing was ever opened.
        {"title before any game", false, false, true, false},
        {"background during a game", true, false, true, true},
        {"back to the foreground", true, false, false, false},
        {"after quitting the game", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState* state = State();
        if (c.openGame) state->StartNewGame();
        Settle();
        if (c.closeAgain) state->CloseGameSession();
        PersistenceManager::Instance->InvalidateSavedGame();
        state->OnApplicationPause(c.pauseStatus);
        EXPECT_EQ(PersistenceManager::Instance->HasValidSavedGame(), c.saved);
        PersistenceManager::Instance->InvalidateSavedGame();
        state->OnApplicationQuit();
        EXPECT_EQ(PersistenceManager::Instance->HasValidSavedGame(), c.openGame && !c.closeAgain);
        // The next case starts from a closed session.
        state->CloseGameSession();
        state->Pause = true;
    }
}

TEST_F(GameStateTest, BoardOnlyResetOpensNoSession) {
    GameState* state = State();
    HighScoreManager::Instance->SetYourCurrentPoints(30);
    state->ResetBoardOnly();
    Settle();
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 30);
    EXPECT_TRUE(state->Pause);
    EXPECT_FALSE(state->HasGameStateToPersist());
}

// The options need no board: a scene of the game flow alone.
class GameStateOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::Instance()->DeleteAll(); }
    GameState* Make() { return scene.CreateObject("GameFlow")->AddComponent<GameState>(); }
    Scene scene;
};

TEST_F(GameStateOptionsTest, DoubleTapOptionIsRestoredAndStored) {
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

TEST_F(GameStateOptionsTest, ToggleFlipsAndStoresEachTime) {
    GameState* state = Make();
    LogCapture log;
    EXPECT_TRUE(state->ToggleDoubleTapInput());
    EXPECT_EQ(SettingsStore::Instance()->GetInt(GameState::DoubleTapKey), 1);
    EXPECT_TRUE(log.Contains("Saved Options: DoubleTapInput 1"));
    EXPECT_FALSE(state->ToggleDoubleTapInput());
    EXPECT_EQ(SettingsStore::Instance()->GetInt(GameState::DoubleTapKey), 0);
    EXPECT_TRUE(log.Contains("Saved Options: DoubleTapInput 0"));
}

TEST_F(GameStateOptionsTest, DeleteSettingsStoreClearsEverythingBeforeTheOptionIsRead) {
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
