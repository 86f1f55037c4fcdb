// The production line in a small scene: starting buildings, take and shift, cycling and shuffling,
// bombs, "?" colours, random pieces, bad preset data and the restored saved game.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "feedback/JuiceManager.h"
#include "gui/GameState.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "production/LineSlide.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "rules/Random.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"
#include "tutorial/TutorialManager.h"

namespace hr {
namespace {

GameObject* MakeWith(Scene& s, const char* name, void (*add)(GameObject*)) {
    GameObject* o = s.CreateObject(name);
    add(o);
    return o;
}

class ProductionLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(20240611);
        SettingsStore::Instance()->DeleteAll();
        // Unique per test and process: ctest runs the tests of this file side by side.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _presetPath =
            ::testing::TempDir() + "presets_" + info->name() + "_" + std::to_string(getpid()) + ".txt";
    }

    void TearDown() override {
        LaunchOptions::Get().presetFile.clear();
        std::remove(_presetPath.c_str());
        SettingsStore::Instance()->DeleteAll();
    }

    // Builds board, solver, one theme generator and the production line, then runs the first frame
    // (the line's Start). `configure` runs on the generator before that frame.
    void Build(const std::string& presets, int sockets = 3,
               const std::function<void(BuildingGenerator&)>& configure = nullptr, bool withScoring = false) {
        if (useOverride) {
            std::ofstream(_presetPath, std::ios::binary) << presets;
            LaunchOptions::Get().presetFile = _presetPath;
        }

        scene.BeginBuild();
        scene.CreateObject("Persistence")->AddComponent<PersistenceManager>();
        if (withScoring) {
            // A dropped or restored saved game reaches the scoring.
            scene.CreateObject("JuiceManager")->AddComponent<JuiceManager>();
            scene.CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
        }
        auto* state = scene.CreateObject("GameState")->AddComponent<GameState>();
        if (tutorial) {
            state->GameMode = GameMode::Tutorial;
            scene.CreateObject("TutorialManager")->AddComponent<TutorialManager>();  // with no level
        }
        if (withScoring) test_support::AddScoringManagers(scene);
        solver = scene.CreateObject("Solver")->AddComponent<SolverServer>();
        GameObject* gridObject = scene.CreateObject("Grid");
        grid = gridObject->AddComponent<GridManager>();
        grid->GroundTemplate = [](Scene& s) {
            return MakeWith(s, "Ground", [](GameObject* o) { o->AddComponent<GroundField>(); });
        };
        GameObject* genObject = scene.CreateObject("BlockGenerator");
        auto* blocks = genObject->AddComponent<BlockGenerator>();
        Template block = [](Scene& s) {
            return MakeWith(s, "Block", [](GameObject* o) { o->AddComponent<BlockLogic>(); });
        };
        blocks->BlockA00Simple = blocks->BlockB00Simple = blocks->BlockC00Simple = blocks->BlockD00Simple =
            block;
        blocks->BlockA01Morph = blocks->BlockB01Morph = blocks->BlockC01Morph = blocks->BlockD01Morph = block;
        blocks->SmartBomb = [](Scene& s) { return s.CreateObject("Bomb"); };
        blocks->Activate();

        GameObject* lineObject = scene.CreateObject("ProductionLine");
        line = lineObject;
        generator = scene.CreateObject("BuildingGenerator")->AddComponent<BuildingGenerator>();
        generator->GridManager.Reset(grid);
        generator->ProductionLines.emplace_back(lineObject);
        for (int i = 0; i < sockets; ++i) {
            GameObject* socket = scene.CreateObject("Socket" + std::to_string(i), lineObject);
            socket->localPosition = glm::vec3(-10.0f, 0.0f, 12.0f * i);
            socket->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
            generator->ProductionSockets.emplace_back(socket);
        }
        generator->BaseTemplate = [](Scene& s) {
            return MakeWith(s, "Base", [](GameObject* o) { o->AddComponent<BaseLogic>(); });
        };
        generator->BracketTemplate = [](Scene& s) {
            return MakeWith(s, "Bracket", [](GameObject* o) { o->AddComponent<BracketLogic>(); });
        };
        generator->RandomizePresets = false;
        if (configure) configure(*generator);
        growHandler = scene.CreateObject("BoardGrow")->AddComponent<BoardGrowHandler>();
        test_support::AddRecordManagers(scene);
        scene.EndBuild();
        scene.Frame(frameTime);
    }

    std::vector<std::string> Line() const { return generator->ProductionLinesAsText(); }

    std::vector<std::string> Board() const {
        std::vector<std::string> lines;
        for (GroundField* field : grid->GetGroundFields())
            if (BaseLogic* base = field->GetBase())
                lines.push_back(BuildingGenerator::BuildingLine(base, true));
        return lines;
    }

    // Takes the front piece and returns its text; the piece is destroyed as a used bomb would be.
    std::string Take() {
        GameObject* piece = generator->GetNextItem();
        EXPECT_NE(piece, nullptr);
        if (!piece) return "";
        BaseLogic* base = piece->GetComponent<BaseLogic>();
        std::string text = base ? BuildingGenerator::BuildingLine(base, false) : piece->GetName();
        scene.Destroy(piece);
        return text;
    }

    Scene scene;
    SolverServer* solver = nullptr;
    GridManager* grid = nullptr;
    BuildingGenerator* generator = nullptr;
    GameObject* line = nullptr;
    bool tutorial = false;
    float frameTime = 1.0f / 60.0f;
    BoardGrowHandler* growHandler = nullptr;
    bool useOverride = true;  // false: the standard preset files of the game's assets
    std::string _presetPath;
};

using Lines = std::vector<std::string>;

TEST_F(ProductionLineTest, LeadingPlacedLinesBuildTheBoardAndLaterOnesAreProduced) {
    Build("AA,2,3;\nB,5,5; second\nC;\nDD,1,1;\nA,B;");
    EXPECT_EQ(Board(), (Lines{"AA,2,3;", "B,5,5;"}));
    EXPECT_EQ(Line(), (Lines{"C;", "DD;", "A,B;"}));
    GroundField* field = grid->GetGroundField(1, 2);
    ASSERT_NE(field->GetBase(), nullptr);
    EXPECT_EQ(field->GetBase()->gameObject()->GetParent(), field->gameObject());
    EXPECT_EQ(field->GetBase()->gameObject()->GetName(), "BuildingBase_8");
}

TEST_F(ProductionLineTest, TakeShiftsTheLineAndRefillsTheBack) {
    Build("A;\nB;\nC;\nD;");
    GameObject* second = generator->GetAllItemsOnProductionLine()[1];
    GameObject* front = generator->GetNextItem();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(BuildingGenerator::BuildingLine(front->GetComponent<BaseLogic>(), false), "A;");
    glm::quat rotation = front->GetRotation();
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);  // handed out unrotated
    EXPECT_EQ(Line(), (Lines{"B;", "C;", "D;"}));

    std::vector<GameObject*> pieces = generator->GetAllItemsOnProductionLine();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], second);
    // The pieces glide up and the new one grows in; then each rests on its socket.
    generator->Show(false);
    for (float t = 0.0f; t < LineSlide::Duration + 0.05f; t += 1.0f / 60.0f) scene.Frame(1.0f / 60.0f);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->GetParent(), generator->ProductionSockets[i].Get());
        EXPECT_EQ(pieces[i]->localPosition, glm::vec3(0.0f));
        EXPECT_EQ(pieces[i]->localScale, glm::vec3(1.0f));
    }
    glm::quat back = pieces[2]->GetRotation(), socket = generator->ProductionSockets[2]->GetRotation();
    EXPECT_NEAR(std::abs(glm::dot(back, socket)), 1.0f, 1e-5f);
}

TEST_F(ProductionLineTest, CyclingWithoutShuffleRepeatsTheOrderExactly) {
    Build("A;\nBB;\nC,D;\nX;");
    Lines taken;
    for (int i = 0; i < 12; ++i) taken.push_back(Take());
    EXPECT_EQ(taken, (Lines{"A;", "BB;", "C,D;", "SmartBomb", "A;", "BB;", "C,D;", "SmartBomb", "A;", "BB;",
                            "C,D;", "SmartBomb"}));
}

TEST_F(ProductionLineTest, ShuffleGivesAPermutationPerCycleAndNewOrdersAtWraps) {
    Build("A;\nB;\nC;\nD;\nAA;", 3, [](BuildingGenerator& g) { g.RandomizePresets = true; });
    Lines produced = Line();
    for (int i = 0; i < 37; ++i) {
        Take();
        produced.push_back(Line().back());
    }
    ASSERT_EQ(produced.size(), 40u);
    std::set<Lines> orders;
    const Lines all = {"A;", "AA;", "B;", "C;", "D;"};
    for (size_t start = 0; start < produced.size(); start += 5) {
        Lines cycle(produced.begin() + start, produced.begin() + start + 5);
        orders.insert(cycle);
        std::sort(cycle.begin(), cycle.end());
        EXPECT_EQ(cycle, all) << "cycle starting at piece " << start;
    }
    EXPECT_GT(orders.size(), 1u);
}

// The shuffle picks, at each draw, the drawn index among the presets not taken yet, in file order:
// the same draws give the same order as taking them out of a list one by one, so seeded games stay.
TEST_F(ProductionLineTest, ShuffleKeepsTheOrderOfTheSameDraws) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::string(1 + i % 7, "ABCD"[i % 4]) + (i % 3 ? ",?" : "") + ";\n";
    Build(text, 3, [](BuildingGenerator& g) { g.RandomizePresets = false; });
    BuildingGenerator* generator = BuildingGenerator::Instance;
    std::vector<std::string> before;
    for (const BuildingPreset& p : generator->BuildingPresets()) before.push_back(p.AsString());
    Random::Seed(99);
    generator->RandomResortPresets();
    Random::Seed(99);
    std::vector<std::string> expected, left = before;
    while (!left.empty()) {
        int index = Random::Range(0, static_cast<int>(left.size()) - 1);
        expected.push_back(left[static_cast<size_t>(index)]);
        left.erase(left.begin() + index);
    }
    std::vector<std::string> after;
    for (const BuildingPreset& p : generator->BuildingPresets()) after.push_back(p.AsString());
    EXPECT_EQ(after, expected);
}

TEST_F(ProductionLineTest, GrantedBombEntersAtTheBackAndReachesTheFrontAfterThreeTakes) {
    Build("A;\nB;");
    Take();
    generator->DoCreateBomb = true;
    Take();
    EXPECT_FALSE(generator->DoCreateBomb);
    EXPECT_EQ(Line().back(), "X;");
    EXPECT_FALSE(solver->DoSmartBomb);
    Take();
    EXPECT_EQ(Line()[1], "X;");
    EXPECT_FALSE(solver->DoSmartBomb);
    Take();
    EXPECT_EQ(Line().front(), "X;");
    EXPECT_TRUE(generator->NextItemIsBomb());
    EXPECT_TRUE(solver->DoSmartBomb);
    EXPECT_EQ(Take(), "SmartBomb");
    EXPECT_FALSE(solver->DoSmartBomb);
}

TEST_F(ProductionLineTest, BombAtTheStartOfTheFileIsOnOfferAtOnce) {
    Build("X;\nA;");
    EXPECT_TRUE(solver->DoSmartBomb);
    EXPECT_EQ(Line(), (Lines{"X;", "A;", "X;"}));
}

TEST_F(ProductionLineTest, QuestionMarkBracketsTakeFreeDistinctColours) {
    Build("??,?,A;", 1);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        GameObject* piece = generator->GetNextItem();
        const auto& brackets = piece->GetComponent<BaseLogic>()->GetBrackets();
        ASSERT_EQ(brackets.size(), 3u);
        BlockColor bottom = brackets[0]->Color, middle = brackets[1]->Color;
        EXPECT_NE(bottom, middle);
        for (BlockColor c : {bottom, middle})
            EXPECT_TRUE(c == BlockColor::B || c == BlockColor::G || c == BlockColor::Y);
        EXPECT_EQ(brackets[0]->BlockCount, 2);
        EXPECT_EQ(brackets[1]->BlockCount, 1);
        EXPECT_EQ(brackets[2]->Color, BlockColor::R);
        EXPECT_EQ(brackets[0]->gameObject()->GetName(), std::string("Bracket_") + ToString(bottom));
        seen.insert(BuildingGenerator::BuildingLine(piece->GetComponent<BaseLogic>(), false));
        scene.Destroy(piece);
    }
    EXPECT_EQ(seen.size(), 6u);  // every ordered pair of the three free colours turns up
}

TEST_F(ProductionLineTest, MoreQuestionMarksThanFreeColoursReuseAColour) {
    Build("?,?,?,?,?,?;", 1);
    GameObject* piece = generator->GetNextItem();
    const auto& brackets = piece->GetComponent<BaseLogic>()->GetBrackets();
    ASSERT_EQ(brackets.size(), 6u);
    std::set<BlockColor> firstFour;
    for (int i = 0; i < 4; ++i) firstFour.insert(brackets[i]->Color);
    EXPECT_EQ(firstFour.size(), 4u);
    for (const auto& b : brackets) EXPECT_LT(static_cast<int>(b->Color), 4);
}

TEST_F(ProductionLineTest, UsedUpPresetsGiveRandomPiecesWithDistinctColours) {
    Build("AAAA;", 3, [](BuildingGenerator& g) { g.CyclePresets = false; });
    EXPECT_EQ(Take(), "AAAA;");
    std::set<size_t> bracketCounts;
    std::set<int> blockCounts;
    for (int i = 0; i < 60; ++i) {
        GameObject* piece = generator->GetNextItem();
        const auto& brackets = piece->GetComponent<BaseLogic>()->GetBrackets();
        bracketCounts.insert(brackets.size());
        std::set<BlockColor> colours;
        for (const auto& b : brackets) {
            colours.insert(b->Color);
            blockCounts.insert(b->BlockCount);
        }
        EXPECT_EQ(colours.size(), brackets.size());
        scene.Destroy(piece);
    }
    EXPECT_EQ(bracketCounts, (std::set<size_t>{1, 2, 3}));
    EXPECT_EQ(blockCounts, (std::set<int>{1, 2}));
}

TEST_F(ProductionLineTest, FileOfOnlyPlacedLinesSetsTheBoardAndProducesRandomPieces) {
    Build("AAAA,1,1;\nDDDD,5,5;");
    EXPECT_EQ(Board(), (Lines{"AAAA,1,1;", "DDDD,5,5;"}));
    for (const std::string& piece : Line()) EXPECT_EQ(piece.find("AAAA"), std::string::npos) << piece;
    EXPECT_EQ(Line().size(), 3u);
}

TEST_F(ProductionLineTest, PlacedLineNamingNoFieldOrABombIsProducedInstead) {
    LogCapture log;
    Build("AA,6,1;\nB,4;\nC,0,2;\nD,2,2;\nX,3,3;\nA,B;");
    EXPECT_EQ(Board(), (Lines{"D,2,2;"}));
    EXPECT_EQ(Line(), (Lines{"AA;", "B;", "C;"}));
    EXPECT_EQ(log.Count("names no field of the board"), 3);
    EXPECT_EQ(log.Count("is a smart bomb"), 1);
    EXPECT_EQ(Take(), "AA;");
    EXPECT_EQ(Take(), "B;");
    EXPECT_EQ(Take(), "C;");
    EXPECT_EQ(Take(), "SmartBomb");
    EXPECT_EQ(Take(), "A,B;");
}

TEST_F(ProductionLineTest, InvalidPresetFileIsReportedAndUsedAsRead) {
    LogCapture log;
    Build("AB,,C;\nD\n", 2, nullptr, true);
    EXPECT_TRUE(log.Contains("Resource Error: Preset file invalid: " + _presetPath));
    EXPECT_FALSE(log.Contains("All preset files are valid"));
    EXPECT_EQ(Line(), (Lines{"AA,C;", "D;"}));
}

TEST_F(ProductionLineTest, ValidSavedGameRestoresBoardAndLineAndFillsMissingSockets) {
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt("ValidSafeGame", 1);
    // Lines without a field or holding a bomb pass the strict check but cannot stand on the board.
    store->SetString("GameBoard", "AA,1,5;\nX,2,2;\nD;\nB,C,3,2;");
    store->SetString("Production", "X;\nD,A;");
    LogCapture log;
    Build("CCC,4,4;\nB;\nD;", 3, nullptr, true);
    EXPECT_TRUE(log.Contains("All preset files are valid"));
    EXPECT_TRUE(log.Contains("Persistence board string was validated."));
    EXPECT_TRUE(log.Contains("Persistence production string was validated."));
    EXPECT_EQ(Board(), (Lines{"AA,1,5;", "B,C,3,2;"}));  // the preset's opening building is not placed
    EXPECT_EQ(log.Count("it is not placed"), 2);
    EXPECT_EQ(Line(), (Lines{"X;", "D,A;", "B;"}));
    EXPECT_TRUE(solver->DoSmartBomb);
}

TEST_F(ProductionLineTest, InvalidSavedStringStartsFromThePresetFile) {
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt("ValidSafeGame", 1);
    store->SetString("GameBoard", "AA,1,5;\n");
    store->SetString("Production", "X;\nD;\nB;");
    LogCapture log;
    Build("CCC,4,4;\nB;\nD;", 3, nullptr, true);
    EXPECT_TRUE(log.Contains("Persistence board string was invalid."));
    // Escaped, so a saved text cannot send control bytes to the terminal.
    EXPECT_TRUE(log.Contains("AA,1,5;\\x0A"));
    EXPECT_TRUE(log.Contains("Persistence production string was validated."));
    EXPECT_EQ(Board(), (Lines{"CCC,4,4;"}));
    EXPECT_EQ(Line(), (Lines{"B;", "D;", "B;"}));
    EXPECT_FALSE(solver->DoSmartBomb);
}

TEST_F(ProductionLineTest, PresetFileIndexPicksAStandardFile) {
    useOverride = false;
    auto files = [](int index) {
        return [index](BuildingGenerator& g) {
            g.PresetFiles = {"presets/gentle_start.txt", "presets/standard.txt"};
            g.PresetFileIndex = index;
        };
    };
    Build("", 3, files(1));
    EXPECT_EQ(Board(), (Lines{"BB,2,4;", "A,3,3;", "C,4,2;"}));
    EXPECT_EQ(Line(), (Lines{"A;", "AA;", "B;"}));
}

TEST_F(ProductionLineTest, PresetFileIndexOutOfRangeUsesTheFirstFile) {
    useOverride = false;
    LogCapture log;
    Build("", 3, [](BuildingGenerator& g) {
        g.PresetFiles = {"presets/gentle_start.txt", "presets/standard.txt"};
        g.PresetFileIndex = 7;
    });
    EXPECT_TRUE(log.Contains("PresetFileIndex 7 is outside the 2 preset files"));
    EXPECT_EQ(generator->PresetFileIndex, 0);
    EXPECT_EQ(Board(), (Lines{"AA,2,2;", "B,2,4;", "C,4,2;", "D,4,4;"}));
}

TEST_F(ProductionLineTest, TutorialNeverRestoresTheSavedGame) {
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt("ValidSafeGame", 1);
    store->SetString("GameBoard", "AA,1,5;");
    store->SetString("Production", "X;\nD;\nB;");
    tutorial = true;
    LogCapture log;
    Build("CCC,4,4;\nB;", 3, nullptr, true);
    EXPECT_FALSE(log.Contains("Persistence board string"));
    EXPECT_TRUE(Board().empty());  // the tutorial's own presets stand in for the file; none here
    Lines pieces = Line();
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "X;"), 0);
}

TEST_F(ProductionLineTest, SavedGameIsIgnoredWhileItIsNotMarkedValid) {
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt("ValidSafeGame", 0);
    store->SetString("GameBoard", "AA,1,5;");
    store->SetString("Production", "X;\nD;\nB;");
    Build("CCC,4,4;\nB;", 2, nullptr, true);
    EXPECT_EQ(Board(), (Lines{"CCC,4,4;"}));
    EXPECT_EQ(Line(), (Lines{"B;", "B;"}));
}

TEST_F(ProductionLineTest, ResetDestroysTheLineAndRebuildsIt) {
    Build("A;\nB;\nC;\nD;");
    Take();
    std::vector<GameObject*> old = generator->GetAllItemsOnProductionLine();
    std::vector<Ref<GameObject>> oldRefs(old.begin(), old.end());
    grid->Reset();
    generator->Reset();
    scene.Frame(1.0f / 60.0f);
    for (const Ref<GameObject>& piece : oldRefs) EXPECT_FALSE(piece);
    EXPECT_EQ(Line(), (Lines{"A;", "B;", "C;"}));
}

TEST_F(ProductionLineTest, BoardCollapsesAtStartAndGrowsOnTheFrameThatReaches1point2Seconds) {
    frameTime = 0.25f;  // exact in binary: the sum reaches 1.2 s on the fifth frame, the first included
    Build("A;");
    EXPECT_FALSE(growHandler->gameObject()->ActiveSelf());
    for (int frame = 2; frame <= 4; ++frame) scene.Frame(frameTime);
    EXPECT_FALSE(growHandler->IsBoardGrown());
    EXPECT_FALSE(growHandler->gameObject()->ActiveSelf());
    scene.Frame(frameTime);
    EXPECT_TRUE(growHandler->gameObject()->ActiveSelf());
    EXPECT_TRUE(growHandler->IsBoardGrown());  // no grow clip in this scene: it grows at once
}

TEST_F(ProductionLineTest, LineIsHiddenAtStartAndShownAfterTheDelay) {
    Build("A;");
    EXPECT_FALSE(line->ActiveSelf());
    generator->Show(false);
    EXPECT_TRUE(line->ActiveSelf());
    generator->Hide();
    EXPECT_FALSE(line->ActiveSelf());
    generator->Show(true);
    for (int frame = 0; frame < 25; ++frame) scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(line->ActiveSelf());
    for (int frame = 0; frame < 10; ++frame) scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(line->ActiveSelf());
}

TEST(ProductionAssets, StandardPresetFilesPassTheStrictCheck) {
    for (const char* name : {"gentle_start.txt", "standard.txt"}) {
        std::ifstream in(std::string(HIGHRISE_SOURCE_ASSETS) + "/presets/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LogCapture log;
        EXPECT_TRUE(PersistenceManager::IsValidPresetsString(text))
            << name << ": " << ::testing::PrintToString(log.Lines());
        std::vector<BuildingPreset> presets = BuildingPreset::ReadDocument(text);
        ASSERT_FALSE(presets.empty());
        EXPECT_TRUE(presets.front().DoPlace) << name << " opens with a starting building";
        EXPECT_TRUE(
            std::any_of(presets.begin(), presets.end(), [](const BuildingPreset& p) { return !p.DoPlace; }));
        // The lines are shuffled at start: a bomb line could open a first game with a bomb. Bombs
        // come only as a reward.
        EXPECT_TRUE(std::none_of(presets.begin(), presets.end(), [](const BuildingPreset& p) {
            return p.isSmartBomb;
        })) << name;
    }
}

}  // namespace
}  // namespace hr
