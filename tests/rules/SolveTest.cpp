// The solve on plain data: who pulls whom, growth, points, windows, smart-bomb grants, and that a move
// in the steady state allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "rules/Game.h"

namespace {
// Both counters are constant-initialized, so allocations made while other globals are still being
// set up already find them valid. They are atomic because the replaced operator new below serves
// every thread of the test program.
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

// Replaces the global allocator for the whole test program; the default array form forwards here,
// so vectors and strings are counted as well. Size 0 becomes 1 because malloc(0) may return null,
// while operator new must return a pointer or throw.
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc above: memory from the replaced operator new may only go back
// through free.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form instead of the plain one, so it has to release memory the
// same way.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hr::rules {
namespace {

constexpr BlockColor R = BlockColor::R, Y = BlockColor::Y;

int F(int row, int column) {
    return FieldIndex(row, column);
}

// With linear points the sums can be checked by hand: floor n pays 10 * n, so growing from 1 to 2
// gives 20.
Settings LinearPoints() {
    Settings settings;
    settings.heightPointMode = HeightPointMode::Linear;
    return settings;
}

// Presets go down without a solve, so equal neighbours among them stay unmerged until Play places
// its piece and solves the whole board once. All presets must therefore come before Play.
struct Solved {
    Board board;
    MoveResult result;
    explicit Solved(const Settings& settings = LinearPoints()) { board.Configure(settings); }
    void Preset(int field, std::vector<PresetBracket> brackets) {
        board.PlaceBuilding(field, brackets, true);
    }
    void Play(int field, std::vector<PresetBracket> brackets) {
        board.PlaceBuilding(field, brackets, false);
        result.Clear();
        board.Solve(result);
    }
    // An empty field counts as height 0, so tests can compare heights without first asking for a
    // building.
    int Height(int field) const { return board.HasBuilding(field) ? board.BuildingHeight(field) : 0; }
};

TEST(Solve, PlacedBracketIsPulledIntoTheEqualOneAlreadyThere) {
    Solved s;
    s.Preset(F(2, 2), {{R, 1}});
    s.Play(F(2, 3), {{R, 1}});
    ASSERT_EQ(s.result.roundCount, 1);
    const Round& round = s.result.rounds[0];
    ASSERT_EQ(round.placements.size(), 1u);
    EXPECT_EQ(round.placements[0].mode, BracketAnimMode::MergeToNeighbour);
    EXPECT_EQ(s.board.GetBracket(round.placements[0].target).field, F(2, 2));
    EXPECT_EQ(s.Height(F(2, 2)), 2);
    EXPECT_FALSE(s.board.HasBuilding(F(2, 3)));
    ASSERT_EQ(round.grown.size(), 1u);
    EXPECT_EQ(round.grown[0].height, 2);
    EXPECT_EQ(s.board.CurrentPoints(), 20);  // linear, no windows below the third floor
    EXPECT_EQ(round.buildingsGone, std::vector<int>{F(2, 3)});
    EXPECT_FALSE(s.result.gameOver);
    EXPECT_FALSE(s.board.IsSolving());
}

// The neighbours hold 1 + 1 + 2 = 4 blocks, but the puller is expected to grow by 3, from 2 to 5.
// The new floors 3, 4 and 5 pay 30 + 40 + 50 = 120, and the bonus of 2 makes that 240.
TEST(Solve, SuperchargedPullerTakesItsExtrasAndDoublesInWindows) {
    Solved s;
    s.Preset(F(2, 2), {{R, 2}});
    s.Preset(F(1, 2), {{R, 1}});
    s.Preset(F(3, 2), {{R, 1}});
    s.Play(F(2, 1), {{R, 2}});
    EXPECT_EQ(s.Height(F(2, 2)), 5);
    for (int field : {F(1, 2), F(3, 2), F(2, 1)}) EXPECT_FALSE(s.board.HasBuilding(field)) << field;
    const Round& round = s.result.rounds[0];
    ASSERT_EQ(round.points.size(), 1u);
    EXPECT_EQ(round.points[0].blocks, 3);
    EXPECT_EQ(round.points[0].bonus, 2);
    EXPECT_EQ(round.points[0].sum, (30 + 40 + 50) * 2);
    EXPECT_EQ(s.board.CurrentPoints(), 240);
}

TEST(Solve, SharedReceiverSplitsBetweenTwoEqualPullersAndDissolves) {
    Solved s;
    s.Preset(F(2, 2), {{R, 1}});  // shared receiver
    s.Preset(F(2, 1), {{R, 2}});
    s.Preset(F(1, 1), {{R, 1}});
    s.Preset(F(2, 3), {{R, 2}});
    s.Preset(F(1, 3), {{R, 1}});
    // The yellow piece touches no other building; it is there only to start the solve over the
    // waiting presets.
    s.Play(F(4, 4), {{Y, 1}});
    // Each puller holds 2 blocks and reaches its own 1 plus the shared 1. Both are expected to
    // grow by one floor, to 3, although there is just one shared bracket.
    EXPECT_EQ(s.Height(F(2, 1)), 3);
    EXPECT_EQ(s.Height(F(2, 3)), 3);
    EXPECT_FALSE(s.board.HasBuilding(F(2, 2)));
    bool dissolved = false;
    for (const BracketEvent& e : s.result.rounds[0].merges)
        if (e.field == F(2, 2)) dissolved = e.mode == BracketAnimMode::MergeToGround;
    EXPECT_TRUE(dissolved);
}

TEST(Solve, LowerPullerIsRefusedUnlessAnyMatchIsServed) {
    // A 1-block bracket promised to a 3-block puller; a 2-block puller asks for it too.
    for (auto mode : {HeightPriorityMode::ServerHigherBuildingOnly, HeightPriorityMode::ServeAnyMatch}) {
        Settings settings = LinearPoints();
        settings.heightPriorityMode = mode;
        Solved s(settings);
        s.Preset(F(2, 2), {{R, 1}});
        s.Preset(F(2, 1), {{R, 3}});  // with two more 1-blocks of its own
        s.Preset(F(1, 1), {{R, 1}});
        s.Preset(F(3, 1), {{R, 1}});
        s.Preset(F(2, 3), {{R, 2}});  // with one more of its own
        s.Preset(F(1, 3), {{R, 1}});
        s.Play(F(4, 4), {{Y, 1}});
        const bool any = mode == HeightPriorityMode::ServeAnyMatch;
        // The 3-block puller reaches 1 + 1 + 1 = 3 blocks and grows to 4 in both modes, as it is
        // the higher of the two.
        EXPECT_EQ(s.Height(F(2, 1)), 4) << any;
        // Served, the 2-block puller has 1 + 1 = 2 blocks to take and grows to 3. Refused, it
        // reaches only its own 1, stays at 2, and that neighbour keeps its building.
        EXPECT_EQ(s.Height(F(2, 3)), any ? 3 : 2) << any;
        EXPECT_EQ(s.board.HasBuilding(F(1, 3)), !any);
    }
}

TEST(Solve, BracketsAboveAMergedOneFallAndMatchInTheNextRound) {
    // Red 1 under yellow 1; the red merges into its neighbour, the yellow falls to floor 1 and then
    // matches the yellow 1 beside it.
    Solved s;
    s.Preset(F(0, 0), {{R, 1}});
    s.Preset(F(1, 1), {{Y, 1}});
    // Brackets are listed from the ground up, so the yellow starts on floor 2 and cannot match the
    // yellow on floor 1 until the red below it is gone.
    s.Play(F(0, 1), {{R, 1}, {Y, 1}});
    ASSERT_GE(s.result.roundCount, 2);
    EXPECT_FALSE(s.result.rounds[0].fallen.empty());
    EXPECT_EQ(s.Height(F(0, 0)), 2);
    // Either yellow may be the one that pulls, so only the sum of the two heights is fixed.
    EXPECT_EQ(s.Height(F(1, 1)) + s.Height(F(0, 1)), 2);
}

TEST(Solve, SmartBombGrantSpendsIntervalPointsOrNotices) {
    struct Case {
        SmartBombMode mode;
        int atPoints, atHeight;
        bool granted;
        int interval;
    };
    // The move earns 20 points and reaches height 2. A grant by points spends the threshold, 20 -
    // 15 = 5, while a grant by height leaves all 20. In the Both case where both limits are met,
    // the interval stays at 20, so height takes precedence.
    for (const Case& c :
         {Case{SmartBombMode::PointThresh, 15, 5, true, 5},
          Case{SmartBombMode::PointThresh, 25, 5, false, 20},
          Case{SmartBombMode::BuildingHeight, 15, 2, true, 20}, Case{SmartBombMode::Both, 15, 2, true, 20},
          Case{SmartBombMode::Both, 15, 3, true, 5}, Case{SmartBombMode::BuildingHeight, 15, 3, false, 20}}) {
        Settings settings = LinearPoints();
        settings.smartBombMode = c.mode;
        settings.smartBombAtPoints = c.atPoints;
        settings.smartBombAtHeight = c.atHeight;
        Solved s(settings);
        s.Preset(F(2, 2), {{R, 1}});
        s.Play(F(2, 3), {{R, 1}});  // 20 points, height 2
        EXPECT_EQ(s.board.BombPending(), c.granted)
            << static_cast<int>(c.mode) << " " << c.atPoints << " " << c.atHeight;
        EXPECT_EQ(s.board.IntervalPoints(), c.interval);
    }
}

TEST(Solve, FullBoardEndsTheGameAndKeepsItSolving) {
    Solved s;
    for (int f = 0; f < kFields - 1; ++f) s.Preset(f, {{(f % 2) ? R : Y, 1 + (f % 3)}});
    // Blue stands on no other field, so the last piece has no partner and the board stays full.
    s.Play(kFields - 1, {{BlockColor::B, 1}});
    EXPECT_TRUE(s.result.gameOver);
    // Unlike after a normal move, the solving flag stays set once the game is over, so code
    // waiting for it to clear must also check for game over.
    EXPECT_TRUE(s.board.IsSolving());
}

// A preset file of one placed line and a short sequence.
std::vector<PresetLine> Presets() {
    // A repeated letter is a taller bracket, a comma starts the next bracket up, and trailing
    // numbers are row and column from 1. Lines without numbers form the sequence of pieces.
    return ReadPresetDocument("A,3,3;\nB;\nAA;\n?,C;\n");
}

TEST(Game, GrantedBombEntersAtTheBackAndReachesTheFront) {
    Settings settings = LinearPoints();
    settings.smartBombAtPoints = 20;  // spent whole, so no second grant follows
    settings.randomizePresets = false;
    Game game;
    game.Configure(settings);
    game.NewGame(ReadPresetDocument("A,3,3;\nA;\nB;\nC;\n"));
    EXPECT_EQ(game.BoardLines(), std::vector<std::string>{"A,3,3;"});
    EXPECT_EQ(game.ProductionLines(), (std::vector<std::string>{"A;", "B;", "C;"}));
    // The red 1 beside the starting one is pulled in: 20 points earn the bomb.
    ASSERT_TRUE(game.Place(F(2, 3)).valid);
    EXPECT_TRUE(game.GetBoard().BombPending());
    ASSERT_TRUE(game.Place(F(0, 0)).valid);  // the bomb is made at the back
    // The first move left B, C and a repeated A in line. This move uses B, and the pending bomb
    // takes the free place at the back, so two more placements bring it to the front.
    EXPECT_EQ(game.ProductionLines(), (std::vector<std::string>{"C;", "A;", "X;"}));
    ASSERT_TRUE(game.Place(F(4, 4)).valid);
    EXPECT_FALSE(game.FrontIsBomb());
    ASSERT_TRUE(game.Place(F(4, 0)).valid);
    EXPECT_TRUE(game.FrontIsBomb());
    // The refused placement must leave the bomb at the front, since UseBomb needs it there next.
    EXPECT_FALSE(game.Place(F(1, 0)).valid);  // a bomb cannot be built
    const int tallest = game.GetBoard().TallestField();
    EXPECT_EQ(tallest, F(2, 2));
    const MoveResult& bomb = game.UseBomb(tallest);
    EXPECT_TRUE(bomb.valid);
    EXPECT_EQ(bomb.bombedField, tallest);
    EXPECT_FALSE(game.GetBoard().HasBuilding(tallest));
    EXPECT_FALSE(game.FrontIsBomb());
}

TEST(Game, RandomAndPresetPiecesFollowTheSeed) {
    Settings settings;
    Game a, b;
    a.Configure(settings);
    b.Configure(settings);
    // Seeding comes before NewGame so that both games draw alike from their first random piece on.
    a.Random().Seed(99);
    b.Random().Seed(99);
    a.NewGame(Presets());
    b.NewGame(Presets());
    for (int f = 0; f < 12; ++f) {
        // The first game's board decides which fields are skipped for both, so the two always get
        // the same moves.
        if (a.GetBoard().HasBuilding(f)) continue;
        a.Place(f);
        b.Place(f);
    }
    EXPECT_EQ(a.ProductionLines(), b.ProductionLines());
    EXPECT_EQ(a.BoardLines(), b.BoardLines());
    // "?" brackets never repeat a colour the line names.
    for (const Piece& piece : a.Line())
        for (size_t i = 0; i + 1 < piece.brackets.size(); ++i)
            for (size_t j = i + 1; j < piece.brackets.size(); ++j)
                EXPECT_NE(piece.brackets[i].color, piece.brackets[j].color) << Game::PieceLine(piece);
}

TEST(Game, MovesInTheSteadyStateAllocateNothing) {
    Settings settings;
    settings.heightPoints.assign(201, 10);
    Game game;
    game.Configure(settings);
    RandomSource bot(5);
    // Counting is on only around Preview, Place and UseBomb; starting a game and collecting the
    // empty fields are not measured.
    auto play = [&](bool count) {
        game.NewGame(Presets());
        for (int move = 0; move < 400 && !game.IsGameOver(); ++move) {
            int empties[kFields], n = 0;
            for (int f = 0; f < kFields; ++f)
                if (!game.GetBoard().HasBuilding(f)) empties[n++] = f;
            gCounting = count;
            // TallestField is negative when nothing is built. Every field is then empty, so
            // empties[0] is set and can serve as the target.
            if (game.FrontIsBomb())
                game.UseBomb(game.GetBoard().TallestField() >= 0 ? game.GetBoard().TallestField()
                                                                 : empties[0]);
            else if (n > 0) {
                game.Preview(empties[0]);
                game.Place(empties[bot.Range(0, n - 1)]);
            }
            gCounting = false;
        }
    };
    // Thirty uncounted games on the same Game object let its buffers grow to their working size.
    // Only then is the counter cleared, and ten further games must get by with that capacity.
    for (int i = 0; i < 30; ++i) play(false);
    gAllocations = 0;
    for (int i = 0; i < 10; ++i) play(true);
    EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
}  // namespace hr::rules
