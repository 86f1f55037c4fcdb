// The grid: layout, names, ids and neighbour slots, directions and angles, active fields, board-wide
// queries, and the fields' highlights, preselection and build action.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"
#include "debug/DebugManager.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "records/PersistenceManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSetup.h"

using namespace hr;
using namespace hr::test;

namespace {
using R = BlockColor;

struct GridTest : BuildingScene {
    void SetUp() override {
        BuildingScene::SetUp();
        MakeGrid();
    }
    GroundField* Field(int r, int c) { return grid->GetGroundField(r, c); }
    static int IdOf(const Ref<GroundField>& f) { return f ? f->Id : 0; }
    int ActiveCount() {
        int n = 0;
        for (GroundField* f : grid->GetGroundFields()) n += f->IsFieldActive();
        return n;
    }
};

TEST_F(GridTest, FieldsAreLaidOutNamedAndLinkedInSlotOrder) {
    GameObject* board = grid->GetBoardObject();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetName(), "GameBoard");
    EXPECT_EQ(board->GetParent(), grid->gameObject());
    ASSERT_EQ(grid->GetGroundFields().size(), 25u);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            GroundField* f = Field(r, c);
            EXPECT_EQ(f->Id, 5 * r + c + 1);
            EXPECT_EQ(f->Row, r);
            EXPECT_EQ(f->Column, c);
            EXPECT_EQ(f->gameObject()->GetName(), "Ground_" + std::to_string(f->Id));
            EXPECT_EQ(f->gameObject()->GetParent(), board);
            EXPECT_EQ(f->gameObject()->GetPosition(), glm::vec3(10.0f * r, 0.0f, 10.0f * c));
            EXPECT_EQ(grid->GetGroundFields()[f->Id - 1], f);  // the list is in id order
        }
    struct Case {
        int r, c;
        std::array<int, 4> slots;  // ids in slots row - 1, row + 1, column - 1, column + 1; 0 = none
    };
    for (const Case& k : {Case{0, 0, {0, 6, 0, 2}}, Case{4, 4, {20, 0, 24, 0}}, Case{2, 3, {9, 19, 13, 15}},
                          Case{0, 4, {0, 10, 4, 0}}}) {
        GroundField* f = Field(k.r, k.c);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(IdOf(f->NeighbourGrounds[s]), k.slots[s]) << f->Id << " slot " << s;
    }
    EXPECT_EQ(Field(2, 3)->Id, 14);
    EXPECT_EQ(Field(2, 3)->gameObject()->GetPosition(), glm::vec3(20, 0, 30));
    EXPECT_EQ(GridManager::Instance, grid);
}

TEST_F(GridTest, GroundsAreHandedOnOnceCreated) {
    auto* persistence = scene.CreateObject("PersistenceManager")->AddComponent<PersistenceManager>();
    scene.BeginBuild();
    auto* other = scene.CreateObject("Grid2")->AddComponent<GridManager>();
    other->GroundTemplate = GroundTemplate();
    scene.EndBuild();
    const std::vector<Ref<GroundField>>& handed = persistence->Grounds();
    ASSERT_EQ(handed.size(), 25u);
    EXPECT_EQ(handed.front()->Id, 1);
    EXPECT_EQ(handed.back()->Id, 25);
}

TEST_F(GridTest, DirectionsAndAngles) {
    struct Case {
        int fr, fc, tr, tc;
        GridDirection direction;
        float angle;
    };
    for (const Case& k :
         {Case{1, 1, 2, 1, GridDirection::XPos, 90}, Case{1, 1, 0, 1, GridDirection::XNeg, 270},
          Case{1, 1, 1, 0, GridDirection::ZNeg, 180}, Case{1, 1, 1, 2, GridDirection::ZPos, 0},
          Case{1, 1, 2, 2, GridDirection::None, 0}, Case{1, 1, 0, 0, GridDirection::None, 0},
          Case{1, 1, 1, 1, GridDirection::None, 0}}) {
        SCOPED_TRACE(testing::Message() << k.fr << k.fc << " -> " << k.tr << k.tc);
        EXPECT_EQ(GridManager::FindDirection(k.fr, k.fc, k.tr, k.tc), k.direction);
        EXPECT_EQ(GridManager::FindGridAngle(k.fr, k.fc, k.tr, k.tc), k.angle);
    }
}

TEST_F(GridTest, ActiveFieldsSwitchColliderAndSurfaceTogether) {
    grid->SetActiveFields(std::vector<GridPosition>{{0, 0}, {4, 3}});
    EXPECT_EQ(ActiveCount(), 2);
    for (GroundField* f : {Field(0, 0), Field(4, 3), Field(2, 2)}) {
        const bool on = f->Id != 13;
        EXPECT_EQ(f->IsFieldActive(), on);
        EXPECT_EQ(f->GetCollider()->colliderEnabled, on);
        EXPECT_EQ(f->VisualsRenderer->visible, on);
    }
    grid->SetActiveFields(std::vector<GridPosition>{});
    EXPECT_EQ(ActiveCount(), 0);
    grid->SetActiveFields(std::nullopt);
    EXPECT_EQ(ActiveCount(), 25);
}

TEST_F(GridTest, PositionsOffTheBoardAreSkippedWithALogLine) {
    LogCapture log;
    grid->SetActiveFields(std::vector<GridPosition>{{5, 0}, {1, 1}, {-1, 2}, {0, 7}});
    EXPECT_EQ(ActiveCount(), 1);
    EXPECT_TRUE(Field(1, 1)->IsFieldActive());
    EXPECT_EQ(log.Count("off the board"), 3);
    EXPECT_EQ(grid->GetGroundField(5, 5), nullptr);
    EXPECT_EQ(grid->GetGroundField(-1, 0), nullptr);
    EXPECT_EQ(log.Count("off the board"), 5);
}

TEST_F(GridTest, FullBoardAndTallestBuildingCountEveryField) {
    EXPECT_FALSE(grid->DoAllGridsHaveBuildings());
    EXPECT_EQ(grid->GetMaxBuildingHeight(), 0);
    for (GroundField* f : grid->GetGroundFields())
        if (f->Id != 25) Preset(f->Row, f->Column, {{R::R, 1}});
    Preset(1, 3, {{R::G, 2}, {R::B, 3}});
    grid->SetActiveFields(std::vector<GridPosition>{{0, 0}});
    EXPECT_FALSE(grid->DoAllGridsHaveBuildings());  // inactive fields count like any other
    EXPECT_EQ(grid->GetMaxBuildingHeight(), 5);
    Preset(4, 4, {{R::Y, 1}});
    EXPECT_TRUE(grid->DoAllGridsHaveBuildings());
}

TEST_F(GridTest, ResetDestroysEveryBuildingAndSwitchesTheModesFields) {
    Ref<BaseLogic> a(Preset(0, 0, {{R::R, 2}}));
    Ref<BaseLogic> b(Preset(3, 1, {{R::B, 1}}));
    // A tutorial level whose grid file marks a diamond of 13 fields.
    auto* state = scene.CreateObject("GameState")->AddComponent<GameState>();
    state->GameMode = GameMode::Tutorial;
    scene.BeginBuild();
    auto* tutorial = scene.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
    auto* level = scene.CreateObject("Level")->AddComponent<TutorialSetup>();
    level->tutorialGridFile = "tutorial/06_fields_grid.txt";
    scene.EndBuild();
    tutorial->tutorialSetups = {Ref<TutorialSetup>(level)};
    tutorial->current = 0;
    grid->Reset();
    EXPECT_FALSE(Field(0, 0)->HasBuilding());
    EXPECT_FALSE(Field(3, 1)->HasBuilding());
    EXPECT_EQ(ActiveCount(), 13);
    EXPECT_TRUE(Field(0, 2)->IsFieldActive());
    EXPECT_FALSE(Field(0, 0)->IsFieldActive());
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    state->GameMode = GameMode::Standard;
    grid->Reset();
    EXPECT_EQ(ActiveCount(), 25);
}

TEST_F(GridTest, PlacingRenamesReplacesAndRemovalKeepsABombedBuildingAlive) {
    GroundField* field = Field(1, 1);  // id 7
    Ref<BaseLogic> first(Preset(1, 1, {{R::R, 1}}));
    EXPECT_EQ(first->gameObject()->GetName(), "BuildingBase_7");
    EXPECT_EQ(first->GetGround(), field);
    EXPECT_EQ(first->gameObject()->GetParent(), field->gameObject());
    EXPECT_EQ(field->GetBracket(R::R), BracketAt(first.Get(), 0));
    EXPECT_EQ(field->GetBracket(R::B), nullptr);
    EXPECT_EQ(field->GetBuildingHeight(), 1);

    Ref<BaseLogic> second(Preset(1, 1, {{R::B, 2}}));
    EXPECT_EQ(field->GetBase(), second.Get());
    Frames(1);
    EXPECT_FALSE(first);

    field->RemoveBuilding(true);
    EXPECT_FALSE(field->HasBuilding());
    EXPECT_EQ(field->GetBracket(R::B), nullptr);
    Frames(1);
    EXPECT_TRUE(second);
}

TEST_F(GridTest, HoverAndThemeMaterials) {
    GroundField* field = Field(0, 0);
    auto visuals = std::make_shared<Material>(), selected = std::make_shared<Material>(),
         preselect = std::make_shared<Material>();
    field->SetTheme(visuals, selected, preselect);
    EXPECT_EQ(field->preselectorRenderer->material, preselect);
    field->Select();
    EXPECT_EQ(field->VisualsRenderer->material, selected);
    EXPECT_FALSE(field->IsSelected());
    field->SetTheme(visuals, selected, preselect);  // a theme change drops the hover highlight
    EXPECT_EQ(field->VisualsRenderer->material, visuals);
    field->Select();
    field->Deselect();
    EXPECT_EQ(field->VisualsRenderer->material, visuals);
    EXPECT_FALSE(field->preselectorRenderer->visible);
}

struct BuildTest : GridTest {
    GameState* state = nullptr;
    BuildingGenerator* production = nullptr;
    void SetUp() override {
        GridTest::SetUp();
        state = scene.CreateObject("GameState")->AddComponent<GameState>();
        production = AddProductionLine("C;");  // single green blocks
    }
    // The option is stored; later tests start without it.
    void TearDown() override {
        DoubleTap(false);
        GridTest::TearDown();
    }
    GameObject* Front() const {
        std::vector<GameObject*> line = production->GetAllItemsOnProductionLine();
        return line.empty() ? nullptr : line.front();
    }
    void DoubleTap(bool on) {
        if (state->IsDoubleTapInputOn() != on) state->ToggleDoubleTapInput();
    }
    int PreselectedCount() {
        int n = 0;
        for (GroundField* f : grid->GetGroundFields()) n += f->IsSelected();
        return n;
    }
};

TEST_F(BuildTest, DoubleTapPreselectsMovesAndBuildsOnTheSecondTap) {
    DoubleTap(true);
    GroundField* a = Field(0, 0);
    GroundField* b = Field(3, 3);
    GameObject* front = Front();
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(a->Build());
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(a->preselectorRenderer->visible);
    EXPECT_FALSE(b->Build());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(a->preselectorRenderer->visible);
    EXPECT_EQ(PreselectedCount(), 1);
    EXPECT_EQ(Front(), front);  // nothing taken from the line yet
    EXPECT_TRUE(b->Build());
    EXPECT_TRUE(b->HasBuilding());
    EXPECT_EQ(b->GetBase()->gameObject(), front);
    EXPECT_NE(Front(), front);
    EXPECT_EQ(PreselectedCount(), 0);
    EXPECT_FALSE(b->preselectorRenderer->visible);
}

TEST_F(BuildTest, WithoutDoubleTapBuildsAtOnceAndLeavesAnOldMarker) {
    DoubleTap(true);
    GroundField* a = Field(2, 0);
    EXPECT_FALSE(a->Build());
    DoubleTap(false);
    EXPECT_TRUE(a->Build());
    EXPECT_TRUE(a->HasBuilding());
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(a->preselectorRenderer->visible);
    EXPECT_EQ(a->GetBase()->gameObject()->GetName(), "BuildingBase_11");
}

TEST_F(BuildTest, NothingOfferedBuildsNothing) {
    LogCapture log;
    generator->SmartBomb = [](Scene& s) { return s.CreateObject("SmartBomb"); };
    production->DoCreateBomb = true;
    ASSERT_TRUE(Field(0, 0)->Build());  // the block in the socket; a bomb takes its place
    EXPECT_FALSE(Field(0, 1)->Build());
    EXPECT_FALSE(Field(0, 1)->HasBuilding());
    scene.Destroy(production->gameObject());
    Frames(1);
    EXPECT_FALSE(Field(0, 1)->Build());
    EXPECT_EQ(log.Count("offered no building"), 2);
}
TEST_F(BuildTest, GhostBlockDebugRecordsTheBuildAndCatchesAChangedPiece) {
    scene.CreateObject("Debug")->AddComponent<DebugManager>()->debugGhostBlock = true;
    LogCapture log;
    GroundField* field = Field(0, 2);
    ASSERT_TRUE(field->Build());
    EXPECT_EQ(field->BuildingDescriptor, "]G>");
    EXPECT_TRUE(log.Contains("BUILD \t]G>"));
    BaseLogic* building = field->GetBase();
    building->PositionBuildingOnGround(false);
    EXPECT_TRUE(log.Contains("PLACE \t]G>"));
    EXPECT_FALSE(log.Contains("Ghost block catch."));
    BracketAt(building, 0)->AddBlocks(1, true);  // the piece changed between the tap and its placement
    building->PositionBuildingOnGround(false);
    EXPECT_TRUE(log.Contains("Ghost block catch."));
}
}  // namespace
