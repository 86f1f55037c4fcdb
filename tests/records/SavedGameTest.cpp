// The saved game in the real "Game" scene: the strings a save writes (board in field order, the line
// with its bombs, no final line feed), the saves that must drop the saved game instead, and the start
// that restores a saved game or falls back to the preset file when a saved string is damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "content/Scenes.h"
#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "solver/SolverServer.h"

using namespace hr;

namespace {

struct SavedGameScene : ::testing::Test {
    std::unique_ptr<Scene> scene;
    std::string presetPath;

    void SetUp() override {
        ScriptHooks::Clear();
        SettingsStore::Instance()->DeleteAll();
        std::string error;
        ASSERT_TRUE(EditorValues::Instance().AddOverride("BuildingGenerator.RandomizePresets=false", error))
            << error;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        presetPath = ::testing::TempDir() + "records_presets_" + info->name() + "_" +
                     std::to_string(getpid()) + ".txt";
    }

    void TearDown() override {
        scene.reset();
        EditorValues::Instance().ClearOverrides();
        LaunchOptions::Get().presetFile.clear();
        std::remove(presetPath.c_str());
        SettingsStore::Instance()->DeleteAll();
        ScriptHooks::Clear();
    }

    // The real game scene on a preset file, run until the board has grown.
    void Start(const std::string& presets) {
        std::ofstream(presetPath, std::ios::binary) << presets;
        LaunchOptions::Get().presetFile = presetPath;
        scene = std::make_unique<Scene>();
        RegisterScenes(*scene);
        scene->LoadSceneNow("Game");
        for (int i = 0;
             i < 600 && !(BoardGrowHandler::Instance && BoardGrowHandler::Instance->IsBoardGrown()); ++i)
            scene->Frame(1.0f / 60.0f);
        ASSERT_TRUE(BoardGrowHandler::Instance && BoardGrowHandler::Instance->IsBoardGrown());
        ASSERT_NE(PersistenceManager::Instance, nullptr);
    }

    static std::vector<std::string> Board() {
        std::vector<std::string> lines;
        for (GroundField* field : GridManager::Instance->GetGroundFields())
            if (BaseLogic* base = field->GetBase())
                lines.push_back(BuildingGenerator::BuildingLine(base, true));
        return lines;
    }
    static std::vector<std::string> Production() {
        return BuildingGenerator::Instance->ProductionLinesAsText();
    }

    static void StoreSavedGame(int valid, const std::string& board, const std::string& production,
                               int current, int interval) {
        SettingsStore* store = SettingsStore::Instance();
        store->SetInt("ValidSafeGame", valid);
        store->SetString("GameBoard", board);
        store->SetString("Production", production);
        store->SetInt("CurrentPoints", current);
        store->SetInt("IntervalPoints", interval);
    }
    static int Valid() { return SettingsStore::Instance()->GetInt("ValidSafeGame"); }
    static std::string SavedBoard() { return SettingsStore::Instance()->GetString("GameBoard"); }
    static std::string SavedProduction() { return SettingsStore::Instance()->GetString("Production"); }
};

}  // namespace

// The file lists the buildings out of field order; the save lists them by field id, and the line
// front first with the bomb as "X;".
TEST_F(SavedGameScene, SaveWritesBoardInFieldOrderAndTheLineWithItsBomb) {
    Start("AAA,C,3,2;\nB,1,1;\nAA,1,5;\nX;\nCC,A;\nD;\nB;\n");
    HighScoreManager::Instance->SetYourCurrentPoints(340);
    ASSERT_TRUE(HighScoreManager::Instance->CheckIntervalPointsReached(300));

    PersistenceManager::Instance->PersistsGameLevel();

    EXPECT_EQ(Valid(), 1);
    EXPECT_EQ(SavedBoard(), "B,1,1;\nAA,1,5;\nAAA,C,3,2;");
    EXPECT_EQ(SavedProduction(), "X;\nCC,A;\nD;");
    EXPECT_EQ(SettingsStore::Instance()->GetInt("CurrentPoints"), 340);
    EXPECT_EQ(SettingsStore::Instance()->GetInt("IntervalPoints"), 40);
}

// Each of these saves drops a saved game that was valid before, and leaves its old texts alone.
TEST_F(SavedGameScene, SavesThatCannotBeMadeDropTheSavedGame) {
    struct Case {
        const char* name;
        const char* presets;
        bool removePersistence;
    };
    const Case cases[] = {
        {"EmptyBoard", "A;\nB;\nC;\nD;\n", false},
        {"SavingSwitchedOff", "A,2,2;\nB;\nC;\nD;\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.presets);
        StoreSavedGame(1, "old board;", "old line;", 5, 5);
        PersistenceManager::Instance->removePersistence = c.removePersistence;
        PersistenceManager::Instance->PersistsGameLevel();
        EXPECT_EQ(Valid(), 0);
        EXPECT_FALSE(PersistenceManager::Instance->HasValidSavedGame());
        EXPECT_EQ(SavedBoard(), "old board;");
        EXPECT_EQ(SavedProduction(), "old line;");
        scene.reset();
    }
}

// A pause while a move resolves (Home on a phone in mid-merge) once dropped the whole saved game; it
// now saves the game as it was at rest just before that move, points included.
TEST_F(SavedGameScene, APauseWhileAMoveResolvesSavesTheGameBeforeTheMove) {
    Start("A,1,1;\nA;\nB;\nC;\nD;\n");
    HighScoreManager::Instance->SetYourCurrentPoints(60);
    StoreSavedGame(0, "old board;", "old line;", 5, 5);
    PersistenceManager::Instance->RememberBoardAtRest();
    // A piece placed next to its twin: the solver now runs its passes over several frames.
    GroundField* field = GridManager::Instance->GetGroundField(0, 1);
    ASSERT_TRUE(field->Build());
    SolverServer::Instance->StartSolving();
    ASSERT_TRUE(SolverServer::Instance->IsSolving());
    HighScoreManager::Instance->SetYourCurrentPoints(40);
    PersistenceManager::Instance->PersistsGameLevel();
    EXPECT_EQ(Valid(), 1);
    EXPECT_EQ(SavedBoard(), "A,1,1;");
    EXPECT_EQ(SavedProduction(), "A;\nB;\nC;");
    EXPECT_EQ(SettingsStore::Instance()->GetInt("CurrentPoints"), 60);
}

TEST_F(SavedGameScene, SavingSwitchedOffHidesAStoredSavedGame) {
    Start("A,2,2;\nB;\nC;\nD;\n");
    StoreSavedGame(1, "A,1,1;", "B;", 10, 10);
    EXPECT_TRUE(PersistenceManager::Instance->HasValidSavedGame());
    PersistenceManager::Instance->removePersistence = true;
    EXPECT_FALSE(PersistenceManager::Instance->HasValidSavedGame());
    EXPECT_EQ(Valid(), 1);  // only the switch hides it; the store is untouched until a save
}

// A building whose bracket lost all its blocks writes a line the strict check refuses: the rejected
// text goes to the log line by line and nothing of the save is written.
TEST_F(SavedGameScene, RejectedBoardIsLoggedAndNotWritten) {
    Start("AA,1,1;\nB,2,2;\nC;\nD;\nA;\n");
    StoreSavedGame(1, "old board;", "old line;", 5, 5);
    GridManager::Instance->GetGroundField(1, 1)->GetBase()->GetBrackets().front()->ClearBlockCount();
    LogCapture log;
    PersistenceManager::Instance->PersistsGameLevel();
    EXPECT_EQ(Valid(), 0);
    EXPECT_EQ(SavedBoard(), "old board;");
    EXPECT_TRUE(log.Contains("Persistence Error: Exceptipn was thrown."));
    EXPECT_TRUE(log.Contains("l: AA,1,1;"));
    EXPECT_TRUE(log.Contains("l: ,2,2;"));
    EXPECT_EQ(log.Count("Persistence Error: Save data was not valid."), 1);
}

TEST_F(SavedGameScene, StartRestoresBoardLineBombAndPoints) {
    StoreSavedGame(1, "B,1,1;\nAA,1,5;\nAAA,C,3,2;", "X;\nCC,A;\nD;", 420, 70);
    Start("D,4,4;\nA;\nB;\nC;\n");
    EXPECT_EQ(Board(), (std::vector<std::string>{"B,1,1;", "AA,1,5;", "AAA,C,3,2;"}));
    EXPECT_EQ(Production(), (std::vector<std::string>{"X;", "CC,A;", "D;"}));
    EXPECT_TRUE(SolverServer::Instance->DoSmartBomb);
    EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 420);
    EXPECT_EQ(HighScoreManager::Instance->GetIntervalPoints(), 70);
    // Restoring keeps the saved game valid, and saving at once writes the same texts back.
    EXPECT_TRUE(PersistenceManager::Instance->HasValidSavedGame());
    PersistenceManager::Instance->PersistsGameLevel();
    EXPECT_EQ(SavedBoard(), "B,1,1;\nAA,1,5;\nAAA,C,3,2;");
    EXPECT_EQ(SavedProduction(), "X;\nCC,A;\nD;");
}

// A damaged saved string (one ending with a line feed, holding a mixed bracket, or missing) is not
// used: the board and the line come from the preset file, and the points start from zero.
TEST_F(SavedGameScene, DamagedSavedStringsFallBackToThePresetFile) {
    struct Case {
        const char* name;
        const char* board;
        const char* production;
        const char* logged;
    };
    const Case cases[] = {
        {"BoardEndsWithLineFeed", "B,1,1;\n", "A;\nB;", "Persistence board string was invalid."},
        {"MixedBracketInLine", "B,1,1;", "AB;\nC;", "Persistence production string was invalid."},
        {"NotSavedAtAll", "", "", "Persistence board string was invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::Instance()->DeleteAll();
        StoreSavedGame(1, c.board, c.production, 500, 20);
        LogCapture log;
        Start("D,4,4;\nA;\nB;\nC;\n");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Board(), (std::vector<std::string>{"D,4,4;"}));
        EXPECT_EQ(Production(), (std::vector<std::string>{"A;", "B;", "C;"}));
        // The dropped game's points go with it: the preset board starts from zero.
        EXPECT_EQ(HighScoreManager::Instance->GetCurrentPoints(), 0);
        EXPECT_EQ(HighScoreManager::Instance->GetIntervalPoints(), 0);
        scene.reset();
    }
}

TEST(SavedGameStrings, BuildingLines) {
    Scene scene;
    GameObject* fieldObject = scene.CreateObject("Ground_5");
    auto* field = fieldObject->AddComponent<GroundField>();
    field->Row = 0;
    field->Column = 4;
    GameObject* baseObject = scene.CreateObject("BuildingBase");
    auto* base = baseObject->AddComponent<BaseLogic>();
    auto addBracket = [&](BlockColor color, int blocks) {
        auto* bracket = scene.CreateObject("Bracket", baseObject)->AddComponent<BracketLogic>();
        bracket->Color = color;
        bracket->BlockCount = blocks;
        base->AddBracket(bracket);
    };
    addBracket(BlockColor::R, 2);
    EXPECT_EQ(PersistenceManager::BuildingToString(base, field), "AA,1,5;\n");
    EXPECT_EQ(PersistenceManager::BuildingToString(base, nullptr), "AA;\n");
    addBracket(BlockColor::G, 1);
    addBracket(BlockColor::Y, 3);
    EXPECT_EQ(PersistenceManager::BuildingToString(base, field), "AA,C,DDD,1,5;\n");
    EXPECT_EQ(PersistenceManager::BuildingToString(base, nullptr), "AA,C,DDD;\n");
    EXPECT_ANY_THROW(PersistenceManager::BuildingToString(nullptr, field));
}

TEST(SavedGameStrings, LogSaveStringWritesEveryLine) {
    LogCapture log;
    PersistenceManager::LogSaveString("A,1,1;\n\nBB;");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"l: A,1,1;", "l: ", "l: BB;"}));
}
