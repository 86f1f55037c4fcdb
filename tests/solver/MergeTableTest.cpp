// Board situations played through a whole solve: preset buildings, the player's piece, and the board,
// points and smart-bomb grant after the solver has settled. Points use Linear mode (10 per floor
// reached, doubled in a building with windows, which start on the third floor).
#include <gtest/gtest.h>

#include "SolverBoard.h"

using namespace hr;
using namespace hr::test;

namespace {

struct Building {
    int row, column;
    std::string stack;
};

struct Settings {
    HeightPriorityMode priority = HeightPriorityMode::ServerHigherBuildingOnly;
    SmartBombMode bombMode = SmartBombMode::PointThresh;
    int bombAtHeight = 5;
    int bombAtPoints = 750;
};

struct MergeCase {
    const char* name;
    std::vector<Building> presets;
    Building move;
    Settings settings;
    std::string board;
    int points;
    int intervalPoints;
    bool bomb;
};

const Settings kDefault{};
Settings ServeAny() {
    Settings s;
    s.priority = HeightPriorityMode::ServeAnyMatch;
    return s;
}
Settings Bomb(SmartBombMode mode, int atHeight, int atPoints, HeightPriorityMode priority = {}) {
    return Settings{priority, mode, atHeight, atPoints};
}

// Neighbours of the 2, 2 field in slot order are 1 2, 3 2, 2 1, 2 3.
const std::vector<Building> kSupercharge = {{1, 2, "RR"}, {3, 2, "R"}, {2, 1, "R"}};
const std::vector<Building> kSplit = {{1, 1, "RR"}, {1, 2, "RRR"}, {2, 3, "RR"}, {3, 3, "R"}};

const MergeCase kCases[] = {
    {"NoMatchJustPlaces", {}, {1, 1, "R"}, kDefault, "11:R", 0, 0, false},
    // The bracket already on the board pulls the new one: it issues first, and the new one's own
    // request is refused as just placed.
    {"NewBracketIsPulledIntoEqualNeighbour", {{1, 1, "R"}}, {1, 2, "R"}, kDefault, "11:RR", 20, 20, false},
    // Of two equal brackets already on the board the later registered issues first and wins; the blue
    // piece only starts the solve.
    {"FirstIssuerWinsParity", {{1, 1, "R"}, {1, 2, "R"}}, {5, 5, "B"}, kDefault, "12:RR 55:B", 20, 20, false},
    // Round 1: 1 1 pulls the new piece and grows to 2 (20). Round 2: it meets the equal 2 1, whose request
    // it accepts first; its own is refused as just grown, so it goes into 2 1, which reaches floor 3
    // (30, windowed: 60).
    {"GrownBracketMeetsEqualNeighbour",
     {{1, 1, "R"}, {2, 1, "RR"}},
     {1, 2, "R"},
     kDefault,
     "21:RRR",
     80,
     80,
     false},
    // Own 2 with matches 2, 1, 1: the 1 + 1 pair is exact, the 2 an extra; the supercharged request wins
    // over the equal 1 2 and the piece grows by three to 5: (30 + 40 + 50) x 2.
    {"SuperchargedRequestGrowsByItsExtras",
     kSupercharge,
     {2, 2, "RR"},
     kDefault,
     "22:RRRRR",
     240,
     240,
     false},
    // 2 2 is promised to the 3-block 1 2 first; the 2-block 2 3 is refused there and loses its whole request,
    // so 3 3 stays too. 1 2 grows to 4: 40 x 2.
    {"SplitRefusedWhenServingTallerOnly", kSplit, {2, 2, "R"}, kDefault, "12:RRRR 23:RR 33:R", 80, 80, false},
    // With ServeAnyMatch 2 2 serves both and sinks into the ground; 1 2 reaches 4 (80) and 2 3 reaches 3
    // (60).
    {"SplitMergeServesBothPullers", kSplit, {2, 2, "R"}, ServeAny(), "12:RRRR 23:RRR", 140, 140, false},
    // Round 1: the piece pulls both reds (30 x 2); the blue of 1 1 falls onto the ground. Round 2: the fallen
    // blue issues first, but accepts the equal 2 1's request as just fallen and goes into it (20).
    {"FallenBracketMeetsEqualNeighbour",
     {{2, 1, "B"}, {1, 1, "R|B"}, {1, 3, "R"}},
     {1, 2, "RR"},
     kDefault,
     "12:RRR 21:BB",
     80,
     80,
     false},
    // The blue under the reds goes into the piece; the reds fall, the building is single-coloured and its
    // third floor gets windows in the same solve. Only the piece grew: 30 x 2.
    {"MulticolourBuildingTurnsSingleColoured",
     {{1, 1, "B|RRR"}, {1, 3, "B"}},
     {1, 2, "BB"},
     kDefault,
     "11:RRR 12:BBB",
     60,
     60,
     false},
    // Both brackets of the piece pull four neighbours each: eight blocks grow in one building in one round,
    // heights 3 to 10, no windows in a two-coloured building. Every block counts.
    {"EightBlocksGrowInOneBuilding",
     {{2, 3, "R|B"}, {4, 3, "R|B"}, {3, 2, "R|B"}, {3, 4, "R|B"}},
     {3, 3, "R|B"},
     kDefault,
     "33:RRRRR|BBBBB",
     520,
     520,
     false},
    {"BombByHeight",
     kSupercharge,
     {2, 2, "RR"},
     Bomb(SmartBombMode::BuildingHeight, 5, 750),
     "22:RRRRR",
     240,
     240,
     true},
    {"NoBombBelowHeight",
     kSupercharge,
     {2, 2, "RR"},
     Bomb(SmartBombMode::BuildingHeight, 6, 100),
     "22:RRRRR",
     240,
     240,
     false},
    {"BombByPointsSpendsTheThreshold",
     kSupercharge,
     {2, 2, "RR"},
     Bomb(SmartBombMode::PointThresh, 5, 200),
     "22:RRRRR",
     240,
     40,
     true},
    // Both: the height holds first and the interval points are left alone.
    {"BombByHeightInBothKeepsPoints",
     kSupercharge,
     {2, 2, "RR"},
     Bomb(SmartBombMode::Both, 5, 200),
     "22:RRRRR",
     240,
     240,
     true},
    // Both: no building reaches 5 (4 and 3), so the points decide.
    {"BombByPointsInBoth",
     kSplit,
     {2, 2, "R"},
     Bomb(SmartBombMode::Both, 5, 100, HeightPriorityMode::ServeAnyMatch),
     "12:RRRR 23:RRR",
     140,
     40,
     true},
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

}  // namespace

TEST_P(MergeTable, SettlesAsWorkedOut) {
    const MergeCase& c = GetParam();
    SolverBoard board;
    board.server->HeightPriorityMode = c.settings.priority;
    board.server->smartBombMode = c.settings.bombMode;
    board.server->smartBombAtHeight = c.settings.bombAtHeight;
    board.server->smartBombAtPoints = c.settings.bombAtPoints;
    for (const Building& b : c.presets) board.Preset(b.row, b.column, b.stack);

    board.Play(c.move.row, c.move.column, c.move.stack);

    EXPECT_FALSE(board.server->IsSolving());
    EXPECT_EQ(board.Board(), c.board);
    EXPECT_EQ(board.scoring->GetCurrentPoints(), c.points);
    EXPECT_EQ(board.scoring->GetIntervalPoints(), c.intervalPoints);
    EXPECT_EQ(board.production->DoCreateBomb, c.bomb);
    // Every bracket left on the board is registered once and has settled its counts and floors.
    std::vector<SolverClient*> clients = board.server->RegisteredClients();
    int brackets = 0;
    for (int r = 1; r <= 5; ++r)
        for (int col = 1; col <= 5; ++col)
            if (BaseLogic* base = board.Field(r, col)->GetBase()) {
                int floor = 1;
                for (const Ref<BracketLogic>& bracket : base->GetBrackets()) {
                    ++brackets;
                    EXPECT_EQ(std::count(clients.begin(), clients.end(), bracket->SolverClient.Get()), 1);
                    EXPECT_EQ(bracket->GetBlockObjectCount(), bracket->BlockCount);
                    EXPECT_EQ(bracket->FloorBase, floor);
                    floor += bracket->BlockCount;
                }
                EXPECT_EQ(base->GetBuildingHeight(), floor - 1);
            }
    EXPECT_EQ(static_cast<int>(clients.size()), brackets);
}

INSTANTIATE_TEST_SUITE_P(Solver, MergeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MergeDetails, MulticolourBuildingGetsWindowsOnceAlone) {
    SolverBoard board;
    board.Preset(1, 1, "B|RRR");
    board.Preset(1, 3, "B");
    BracketLogic* reds = board.BracketAt(1, 1, 1);
    ASSERT_NE(reds, nullptr);
    EXPECT_FALSE(reds->IsWindowed);
    board.Play(1, 2, "BB");
    ASSERT_EQ(board.BracketAt(1, 1), reds);
    EXPECT_TRUE(reds->IsBaseBracket());
    EXPECT_TRUE(reds->IsWindowed);
    std::vector<BlockType> types;
    for (const Ref<BlockLogic>& block : reds->GetBlocks()) types.push_back(block->BlockType);
    EXPECT_EQ(types,
              (std::vector<BlockType>{BlockType::V00_Simple, BlockType::V00_Simple, BlockType::V01_Morph}));
}

TEST(MergeDetails, BillboardOnlyForBuildingsThatGrew) {
    SolverBoard board;
    board.Preset(1, 1, "R");
    board.Play(3, 3, "B");
    EXPECT_EQ(SolverBoard::Billboards(), 0);
    board.Play(1, 2, "R");
    EXPECT_EQ(SolverBoard::Billboards(), 1);
    EXPECT_EQ(board.scoring->GetCurrentPoints(), 20);
}

TEST(MergeDetails, ColourlessBracketNeverIssues) {
    SolverBoard board;
    board.Preset(1, 1, "A");
    board.Play(1, 2, "A");
    EXPECT_EQ(board.Board(), "11:A 12:A");
    EXPECT_FALSE(board.ClientAt(1, 1)->HasValidRequest());
    for (BlockColor color : {BlockColor::R, BlockColor::B, BlockColor::G, BlockColor::Y})
        EXPECT_TRUE(board.server->SortedClients(color).empty());
}
