// The building stack: heights, multicolour state, bracket lookup, relinking on removal, bombing with
// the fly-up and rocket clip, and the points booked by grown blocks.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"
#include "buildings/animation/SmartFlySettings.h"
#include "platform/Log.h"
#include "records/HighScoreManager.h"
#include "solver/SolverClient.h"
#include "solver/SolverServer.h"

using namespace hr;
using namespace hr::test;

namespace {
using R = BlockColor;

// Names the suite for the tests below and adds nothing to the scene. The grid stays null until the
// first Preset call makes it, so tests that only call Compose run without a board.
struct BuildingStackTest : BuildingScene {};

TEST_F(BuildingStackTest, HeightsAndMulticolourIgnorePulledBrackets) {
    BaseLogic* single = Compose({{R::R, 3}});
    EXPECT_EQ(single->GetBuildingHeight(), 3);
    EXPECT_FALSE(single->IsMulticolor());
    // A pulled bracket stays in the base's list but no longer counts: here 3 floors drop to 0, and
    // below 3 + 2 = 5 drop to 2, with one colour left.
    BracketAt(single, 0)->WasPulled = true;
    EXPECT_EQ(single->GetBuildingHeight(), 0);
    EXPECT_FALSE(single->IsMulticolor());

    BaseLogic* two = Compose({{R::R, 3}, {R::B, 2}});
    EXPECT_TRUE(two->IsMulticolor());
    EXPECT_EQ(two->GetBuildingHeight(), 5);
    BracketAt(two, 0)->WasPulled = true;
    EXPECT_FALSE(two->IsMulticolor());
    EXPECT_EQ(two->GetBuildingHeight(), 2);
}

TEST_F(BuildingStackTest, ComposingLinksAndNumbersTheStack) {
    BaseLogic* base = Compose({{R::R, 3}, {R::B, 2}, {R::R, 1}});
    BracketLogic* a = BracketAt(base, 0);
    BracketLogic* b = BracketAt(base, 1);
    BracketLogic* c = BracketAt(base, 2);
    EXPECT_EQ(a->gameObject()->GetParent(), base->gameObject());
    // Each upper bracket hangs from the Socket of the one below, and only the lowest hangs from
    // the base itself. The parent chain and the BracketAbove/BracketBelow links must agree.
    EXPECT_EQ(b->gameObject()->GetParent(), a->Socket.Get());
    EXPECT_EQ(c->gameObject()->GetParent(), b->Socket.Get());
    EXPECT_EQ(a->BracketAbove.Get(), b);
    EXPECT_EQ(c->BracketBelow.Get(), b);
    EXPECT_FALSE(a->BracketBelow);
    // Floors count from 1 through the whole building: the first bracket takes 1 to 3, the second 4
    // and 5, the third 6.
    EXPECT_EQ(b->FloorBase, 4);
    EXPECT_EQ(c->FloorTop, 6);
    // Floors of the blocks are numbered; nothing is upgraded while composing.
    EXPECT_EQ(b->GetBlocks()[1]->BaseFloor, 5);
    // BracketFloor counts from 0 inside the bracket, so the second block has 1 here while its
    // BaseFloor is 4 + 1 = 5.
    EXPECT_EQ(b->GetBlocks()[1]->BracketFloor, 1);
    for (const auto& block : c->GetBlocks()) EXPECT_EQ(block->BlockType, BlockType::V00_Simple);

    // Lowest bracket of a colour, pulled ones included; none when missing.
    EXPECT_EQ(base->GetBracket(R::R), a);
    a->WasPulled = true;
    EXPECT_EQ(base->GetBracket(R::R), a);
    EXPECT_EQ(base->GetBracket(R::Y), nullptr);
    // One letter per block from the bottom up. The first bracket is marked as pulled by now and is
    // still written out.
    EXPECT_EQ(base->ToString(), "]RRRBBR>");
    EXPECT_EQ(Compose({})->ToString(), "]>");
}

TEST_F(BuildingStackTest, RemovingABracketRelinksTheStack) {
    struct Case {
        const char* name;
        int removed;
        // Expected after removal: the new base, and each remaining bracket's parent relation.
        int newBase;
    };
    // newBase indexes the list as it was before the removal: taking out the bottom bracket leaves
    // the former index 1 as the lowest.
    for (const Case& c : {Case{"middle", 1, 0}, Case{"bottom", 0, 1}, Case{"top", 2, 0}}) {
        SCOPED_TRACE(c.name);
        BaseLogic* base = Preset(0, 0, {{R::R, 3}, {R::B, 2}, {R::G, 2}});
        BracketLogic* brackets[3] = {BracketAt(base, 0), BracketAt(base, 1), BracketAt(base, 2)};
        // A Ref turns false once its object is destroyed, which a raw pointer cannot show. The
        // frame after Remove lets the destruction happen.
        Ref<BracketLogic> gone(brackets[c.removed]);
        gone->Remove(false);
        Frames(1);
        EXPECT_FALSE(gone);
        ASSERT_EQ(base->GetBrackets().size(), 2u);
        BracketLogic* lower = BracketAt(base, 0);
        BracketLogic* upper = BracketAt(base, 1);
        EXPECT_EQ(lower, brackets[c.newBase]);
        EXPECT_EQ(lower->gameObject()->GetParent(), base->gameObject());
        EXPECT_FALSE(lower->BracketBelow);
        EXPECT_EQ(lower->BracketAbove.Get(), upper);
        EXPECT_EQ(upper->BracketBelow.Get(), lower);
        EXPECT_EQ(upper->gameObject()->GetParent(), lower->Socket.Get());
        EXPECT_FALSE(upper->BracketAbove);
        // In the middle case this bracket hung below the removed one, so it must get its new
        // parent before the old one is destroyed.
        EXPECT_TRUE(Ref<BracketLogic>(upper));
        // Every case builds on the same field, so it has to be cleared before the next one.
        grid->GetGroundField(0, 0)->RemoveBuilding(false);
        Frames(1);
    }
}

TEST_F(BuildingStackTest, RemovingTheLastBracketRemovesTheBuildingAndEmptiesItsField) {
    Ref<BaseLogic> base(Preset(1, 2, {{R::Y, 2}}));
    GroundField* field = grid->GetGroundField(1, 2);
    ASSERT_TRUE(field->HasBuilding());
    BracketAt(base.Get(), 0)->Remove(false);
    // Checked before any frame runs: the field is free at once, while the building object itself
    // is gone only after the next frame.
    EXPECT_FALSE(field->HasBuilding());
    Frames(1);
    EXPECT_FALSE(base);
}

TEST_F(BuildingStackTest, BombLeavesTheFieldEmptyAtOnceFliesTheBlocksAndEndsWithTheRocket) {
    CountingAudio* audio = AddCountingAudio();
    Ref<BaseLogic> base(Preset(2, 2, {{R::R, 2}, {R::B, 2}}));
    GroundField* field = grid->GetGroundField(2, 2);
    // Collected before the bombing, in order from the lowest block to the highest, so the later
    // checks do not depend on how the brackets hold them.
    std::vector<Ref<BlockLogic>> blocks;
    for (const auto& bracket : base->GetBrackets())
        for (const auto& block : bracket->GetBlocks()) blocks.push_back(block);
    const float startY = blocks.front()->gameObject()->GetPosition().y;

    // Bombing one block of the lower bracket takes the whole building: both brackets end up
    // bombed, and the upper one can no longer be selected.
    BracketAt(base.Get(), 0)->GetBlocks()[0]->Bomb();
    EXPECT_EQ(audio->bombPlaces, 1);
    EXPECT_FALSE(field->HasBuilding());
    for (const auto& bracket : base->GetBrackets()) EXPECT_TRUE(bracket->WasBombed);
    EXPECT_FALSE(BracketAt(base.Get(), 1)->Select());
    // The blocks now hang directly from the base instead of within their brackets, still in the
    // same call.
    for (const auto& block : blocks) EXPECT_EQ(block->gameObject()->GetParent(), base->gameObject());
    EXPECT_TRUE(base->SmartRocketAnim->IsPlaying("SmartRocket"));

    // After 1.5 seconds all 2 + 2 blocks have launched but the building still exists, though its
    // field has long been free. It is gone after the further 2 seconds.
    Seconds(1.5f);
    ASSERT_TRUE(base);
    EXPECT_EQ(audio->launches, 4);
    EXPECT_GT(blocks.front()->gameObject()->GetPosition().y, startY + 5.0f);
    Seconds(2.0f);
    EXPECT_FALSE(base);
}

TEST_F(BuildingStackTest, FlyUpLaunchesTheTopBlockFirst) {
    BaseLogic* base = Preset(0, 4, {{R::G, 2}, {R::Y, 3}});
    base->Bomb();
    std::vector<float> delays;
    for (const auto& bracket : base->GetBrackets())
        for (const auto& block : bracket->GetBlocks())
            delays.push_back(block->GetSmartFlyAnimator()->Delay());
    ASSERT_EQ(delays.size(), 5u);
    const SmartFlySettings defaults;
    // The list runs from bottom to top, so the last entry is the top block. It waits only the
    // initial delay, and each block below waits strictly longer than the one above it.
    EXPECT_FLOAT_EQ(delays.back(), defaults.initialDelay);
    for (size_t i = 1; i < delays.size(); ++i) EXPECT_LT(delays[i], delays[i - 1]) << i;
}

TEST_F(BuildingStackTest, ChangedHeightIsReportedOnceAfterGrowth) {
    BaseLogic* base = Preset(0, 0, {{R::R, 3}});
    EXPECT_EQ(base->GetChangedBuildingHeight(), 0);
    // Placing the building reports no change. One grown block takes the height from 3 to 4, and
    // reading that value clears it, so the second read gives 0.
    base->AddHeightPoints(1);
    EXPECT_EQ(base->GetChangedBuildingHeight(), 4);
    EXPECT_EQ(base->GetChangedBuildingHeight(), 0);
}

TEST_F(BuildingStackTest, PointsBookEachGrownBlockAtTheHeightItReaches) {
    // Linear points are 10 per floor of the height a block reaches; without a billboard template the
    // scoring adds a building's sum at once.
    auto* scoring = scene.CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
    scoring->heightPointMode = HeightPointMode::Linear;
    BaseLogic* base = Preset(0, 0, {{R::R, 3}});
    EXPECT_EQ(base->GetPoints(), 0);
    EXPECT_EQ(scoring->GetCurrentPoints(), 0);

    base->AddHeightPoints(1);
    base->AddHeightPoints(1);
    // Growth from 3 floors reaches 4 and then 5, booking 40 and 50 in order. The scoring total
    // changes only when GetPoints collects them.
    EXPECT_EQ(base->GetBookedPoints(), (std::array<int, 4>{40, 50, 0, 0}));
    EXPECT_EQ(base->GetPoints(), 90);
    EXPECT_EQ(scoring->GetCurrentPoints(), 90);
    EXPECT_EQ(base->GetPoints(), 0);  // the booking is cleared
    EXPECT_EQ(scoring->GetCurrentPoints(), 90);

    BracketAt(base, 0)->IsWindowed = true;
    // AddHeightPoints grows no real block, so the height starts again from the 3 that stand. The
    // next block reaches floor 4 for 40 points, doubled because the bracket is windowed.
    base->CachedHeight();
    base->AddHeightPoints(1);
    EXPECT_EQ(base->GetPoints(), 2 * 40);
}

TEST_F(BuildingStackTest, MoreThanFourGrownBlocksInOneRoundKeepTheirPoints) {
    BaseLogic* base = Preset(0, 0, {{R::R, 1}});
    // Six bookings exceed the four entries of GetBookedPoints, yet none may be lost. Linear mode
    // is not set here, and each block is worth 10 whatever its height.
    for (int i = 0; i < 6; ++i) base->AddHeightPoints(1);
    EXPECT_EQ(base->GetPoints(), 6 * 10);
}
}  // namespace

namespace {
// Adds a solver server and the grid before any building is placed, so that brackets can register
// with the server as they land on a field.
struct SolverLinkTest : BuildingStackTest {
    SolverServer* server = nullptr;
    void SetUp() override {
        BuildingStackTest::SetUp();
        MakeGrid();
        server = scene.CreateObject("SolverServer")->AddComponent<SolverServer>();
    }
};

TEST_F(SolverLinkTest, PlacedBracketsRegisterAndABombUnregistersThem) {
    BaseLogic* bombed = Preset(0, 0, {{BlockColor::R, 1}, {BlockColor::B, 1}});
    Preset(0, 1, {{BlockColor::G, 2}});
    EXPECT_EQ(server->RegisteredClients().size(), 3u);
    // Ids count up from 0 in the order of placement, across buildings: 0 and 1 here, 2 for the
    // second building's single bracket.
    EXPECT_EQ(BracketAt(bombed, 1)->SolverClient->Id, 1);
    bombed->Bomb();
    ASSERT_EQ(server->RegisteredClients().size(), 1u);
    // The bomb unregisters its brackets without waiting for a frame, and the remaining client
    // keeps its Id 2 rather than being renumbered.
    EXPECT_EQ(server->RegisteredClients()[0]->Id, 2);
}

TEST_F(SolverLinkTest, RemovingABracketMarksEveryBracketAboveAsJustFallen) {
    BaseLogic* base =
        Preset(3, 3, {{BlockColor::R, 1}, {BlockColor::B, 1}, {BlockColor::G, 1}, {BlockColor::Y, 1}});
    // Pointers are taken before the removal, because the list then closes up and the indexes
    // shift. The bracket below the gap does not fall and stays unmarked.
    BracketLogic* kept = BracketAt(base, 0);
    BracketLogic* above1 = BracketAt(base, 2);
    BracketLogic* above2 = BracketAt(base, 3);
    BracketAt(base, 1)->Remove(false);
    EXPECT_FALSE(kept->SolverClient->DidJustFall);
    EXPECT_TRUE(above1->SolverClient->DidJustFall);
    EXPECT_TRUE(above2->SolverClient->DidJustFall);
}
}  // namespace
