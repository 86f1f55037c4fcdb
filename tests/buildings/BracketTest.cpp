// Brackets: floor ranges, touching floors, block upgrades and roofs, merge callback counting through
// the real clips, block swaps, selection and rotation.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"
#include "feedback/JuiceManager.h"
#include "platform/Log.h"
#include "production/BlockGenerator.h"
#include "records/HighScoreManager.h"

using namespace hr;
using namespace hr::test;

namespace {
using R = BlockColor;

struct BracketTest : BuildingScene {
    // Runs a MergeToSelf growth of `gained` blocks on a bracket as the solver's merge pass does.
    void GrowBy(BracketLogic* bracket, int gained, BracketAnimDoneCallback done, bool wasJustPlaced = false) {
        bracket->AddBlockCount(gained);
        bracket->GetBase()->GetBrackets().front()->UpdateFloorHeights();
        bracket->AddBlocks(gained, false);
        bracket->StartMerge(wasJustPlaced, BracketAnimMode::MergeToSelf, std::move(done));
    }
    static int CountType(const BracketLogic* bracket, BlockType type) {
        int n = 0;
        for (const auto& block : bracket->GetBlocks()) n += block->BlockType == type;
        return n;
    }
};

TEST_F(BracketTest, FloorRangesFollowTheStackAndClosePulledGaps) {
    BaseLogic* base = Preset(0, 0, {{R::R, 3}, {R::B, 2}, {R::G, 2}});
    BracketLogic* a = BracketAt(base, 0);
    BracketLogic* b = BracketAt(base, 1);
    BracketLogic* c = BracketAt(base, 2);
    EXPECT_EQ(std::make_pair(a->FloorBase, a->FloorTop), std::make_pair(1, 3));
    EXPECT_EQ(std::make_pair(b->FloorBase, b->FloorTop), std::make_pair(4, 5));
    EXPECT_EQ(std::make_pair(c->FloorBase, c->FloorTop), std::make_pair(6, 7));

    b->ClearBlockCount();  // merging away, its blocks still present
    a->UpdateFloorHeights();
    EXPECT_EQ(std::make_pair(b->FloorBase, b->FloorTop), std::make_pair(4, 3));
    EXPECT_EQ(std::make_pair(c->FloorBase, c->FloorTop), std::make_pair(4, 5));
}

TEST_F(BracketTest, FloorsTouchOnlyWhenRangesOverlapWithBlocks) {
    struct Case {
        int baseA, countA, baseB, countB;
        bool touch;
    };
    BaseLogic* base = Compose({{R::R, 1}, {R::R, 1}});
    BracketLogic* a = BracketAt(base, 0);
    BracketLogic* b = BracketAt(base, 1);
    for (const Case& c : {Case{1, 3, 3, 2, true}, Case{1, 3, 4, 2, false}, Case{4, 2, 1, 3, false},
                          Case{2, 1, 1, 3, true}, Case{1, 0, 1, 3, false}, Case{1, 3, 1, 0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.baseA << "+" << c.countA << " vs " << c.baseB << "+" << c.countB);
        a->FloorBase = c.baseA;
        a->BlockCount = c.countA;
        a->FloorTop = c.baseA + c.countA - 1;
        b->FloorBase = c.baseB;
        b->BlockCount = c.countB;
        b->FloorTop = c.baseB + c.countB - 1;
        EXPECT_EQ(a->DoFloorsTouch(b), c.touch);
        EXPECT_EQ(b->DoFloorsTouch(a), c.touch);
    }
    EXPECT_FALSE(a->DoFloorsTouch(nullptr));
}

TEST_F(BracketTest, SingleColourGrowthGetsWindowsFromTheThirdFloorAndARoof) {
    auto* scoring = scene.CreateObject("HighScoreManager")->AddComponent<HighScoreManager>();
    scoring->heightPointMode = HeightPointMode::Linear;
    BaseLogic* base = Preset(1, 1, {{R::B, 2}});
    BracketLogic* bracket = BracketAt(base, 0);
    int done = 0;
    GrowBy(bracket, 2, [&] { ++done; });
    ASSERT_EQ(bracket->GetBlocks().size(), 4u);
    EXPECT_FALSE(bracket->GetBlocks()[3]->Visuals->ActiveSelf());  // hidden flat until it grows
    ASSERT_NE(bracket->GetRoof(), nullptr);
    Seconds(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(base->GetBookedPoints(), (std::array<int, 4>{30, 40, 0, 0}));  // heights 3 and 4
    bracket->UpdateBlockTypes(false);
    bracket->StartSwapMorph();
    for (int i = 0; i < 4; ++i) {
        BlockLogic* block = bracket->GetBlocks()[i].Get();
        EXPECT_EQ(block->BlockType, i >= 2 ? BlockType::V01_Morph : BlockType::V00_Simple) << i;
        EXPECT_EQ(block->BaseFloor, i + 1);
        EXPECT_TRUE(block->Visuals->ActiveSelf());
        EXPECT_FLOAT_EQ(block->Visuals->localScale.Get().y, 1.0f);
    }
    EXPECT_TRUE(bracket->IsWindowed);
    EXPECT_EQ(bracket->GetRoof()->gameObject()->GetParent(), bracket->GetBlocks()[3]->Socket.Get());
    EXPECT_EQ(bracket->ConstraintPivot->GetParent(), bracket->GetBlocks()[3]->Socket.Get());
}

TEST_F(BracketTest, MulticolourBuildingsGetNoUpgradesUntilTheOthersArePulled) {
    auto* juice = scene.CreateObject("Juice")->AddComponent<JuiceManager>();
    int heightEvents = 0;
    juice->HeightRaiseEvent.Subscribe([&](int) { ++heightEvents; });
    BaseLogic* base = Preset(0, 0, {{R::R, 4}, {R::G, 1}});
    BracketLogic* red = BracketAt(base, 0);
    red->UpdateBlockTypes(false);
    EXPECT_EQ(CountType(red, BlockType::V01_Morph), 0);
    EXPECT_EQ(red->GetRoof(), nullptr);
    EXPECT_FALSE(red->IsWindowed);
    EXPECT_EQ(heightEvents, 0);

    BracketAt(base, 1)->WasPulled = true;
    red->UpdateBlockTypes(false);
    EXPECT_EQ(CountType(red, BlockType::V01_Morph), 2);
    EXPECT_EQ(red->MorphingBlockCount(), 2);
    EXPECT_NE(red->GetRoof(), nullptr);
    EXPECT_EQ(heightEvents, 4);  // once per block, each with the bracket's count
    red->StartSwapMorph();
    EXPECT_EQ(red->MorphingBlockCount(), 0);
    Frames(1);
    for (const auto& block : red->GetBlocks()) EXPECT_TRUE(block);  // the list holds only the new blocks
}

TEST_F(BracketTest, TypeUpdatesOfOneSolveCallAgainAndWalkAgainOnceAnythingChanged) {
    std::vector<int> heights;
    JuiceManager::Instance->HeightRaiseEvent.Subscribe([&](int height) { heights.push_back(height); });
    BaseLogic* base = Preset(0, 0, {{R::R, 2}});
    BracketLogic* red = BracketAt(base, 0);
    red->UpdateMergedBlockTypes(false, 1);
    ASSERT_EQ(heights, (std::vector<int>{2, 2}));  // once per block
    red->UpdateMergedBlockTypes(false, 1);
    EXPECT_EQ(heights, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_FALSE(red->IsWindowed);

    // Grown past the window floor: other floors, so the blocks are walked again.
    red->AddBlockCount(2);
    red->UpdateFloorHeights();
    red->AddBlocks(2, false);
    heights.clear();
    red->UpdateMergedBlockTypes(false, 1);
    EXPECT_EQ(heights, (std::vector<int>{4, 4, 4, 4}));
    EXPECT_TRUE(red->IsWindowed);
    EXPECT_EQ(CountType(red, BlockType::V01_Morph), 2);
    ASSERT_NE(red->GetRoof(), nullptr);

    // Another window rule in the same solve: the lower blocks get their windows too.
    BlockGenerator::Instance->WindowsStartAtFloor = 1;
    red->UpdateMergedBlockTypes(false, 1);
    EXPECT_EQ(CountType(red, BlockType::V01_Morph), 4);

    // Another colour state than the last walk saw: walked again, and a multicolour one makes no calls.
    heights.clear();
    red->UpdateMergedBlockTypes(true, 1);
    EXPECT_TRUE(heights.empty());
    red->UpdateMergedBlockTypes(false, 1);
    EXPECT_EQ(heights.size(), 4u);
}

TEST_F(BracketTest, MergeToSelfEndsAfterEveryGrownBlockAndTheClipWhateverTheOrder) {
    // Without drivers the blocks report inside the anticipation's end, before "Rest" ends; with
    // drivers "Block_Grow" outlasts "Rest".
    for (bool driverless : {true, false}) {
        SCOPED_TRACE(driverless ? "blocks report at once" : "blocks report after the clip");
        driverlessBlocks = driverless;
        BaseLogic* base = Preset(driverless ? 0 : 1, 0, {{R::Y, 1}});
        BracketLogic* bracket = BracketAt(base, 0);
        int done = 0;
        GrowBy(bracket, 2, [&] { ++done; });
        EXPECT_EQ(bracket->ExpectedMergeDoneCallbackCount(), 1);
        AnimationPlayer* player = bracket->GetAnimManager()->GetAnimation();
        EXPECT_TRUE(player->IsPlaying("Bounce"));
        while (player->IsPlaying("Bounce")) Frames(1);
        EXPECT_TRUE(player->IsPlaying("Rest"));
        EXPECT_EQ(bracket->GrowingBlockCount(), 0);
        EXPECT_EQ(done, 0);
        Seconds(1.0f);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(bracket->ExpectedMergeDoneCallbackCount(), 0);
    }
}

TEST_F(BracketTest, PartialCallbacksEndTheMergeExactlyOnce) {
    BaseLogic* base = Compose({{R::R, 1}});
    BracketLogic* bracket = BracketAt(base, 0);
    int done = 0;
    bracket->StartMerge(false, BracketAnimMode::JoinedBounce, [&] { ++done; });
    bracket->OnPartialMergeDone();
    EXPECT_EQ(done, 1);
    bracket->OnPartialMergeDone();  // one more than expected: below zero, no second end
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bracket->ExpectedMergeDoneCallbackCount(), -1);
}

TEST_F(BracketTest, SwappingTheTopMovesPivotAndRoofAndALowerSwapPutsThePivotAtTheBase) {
    generator->WindowsStartAtFloor = 99;
    BaseLogic* base = Preset(2, 2, {{R::G, 4}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->UpdateBlockTypes(false);
    Ref<RoofLogic> roof(bracket->GetRoof());
    ASSERT_TRUE(roof);
    Seconds(1.0f);
    ASSERT_EQ(roof->AnimState(), 2);

    generator->WindowsStartAtFloor = 4;
    bracket->UpdateBlockTypes(false);
    BlockLogic* top = bracket->GetBlocks()[3].Get();
    EXPECT_EQ(top->BlockType, BlockType::V01_Morph);
    EXPECT_EQ(bracket->ConstraintPivot->GetParent(), top->Socket.Get());
    EXPECT_EQ(roof->gameObject()->GetParent(), top->Socket.Get());
    EXPECT_EQ(bracket->GetRoof(), roof.Get());
    EXPECT_EQ(roof->AnimState(), 2);
    EXPECT_EQ(bracket->GetBlocks()[2]->Socket.Get(), top->gameObject()->GetParent());

    generator->WindowsStartAtFloor = 2;
    bracket->UpdateBlockTypes(false);
    EXPECT_EQ(bracket->ConstraintPivot->GetParent(), bracket->AnimatedTransform.Get());
    EXPECT_EQ(bracket->GetBaseBlock(), bracket->ConstraintPivot.Get());
    Frames(1);
    EXPECT_TRUE(roof);  // moved off the old top before it was destroyed
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(bracket->GetBlocks()[i]->gameObject()->GetParent(),
                  bracket->GetBlocks()[i - 1]->Socket.Get())
            << i;
}

TEST_F(BracketTest, SelectionForwardsToTheBuildingUnlessBombed) {
    const MaterialPtr selected = generator->blockSelectedMaterial = std::make_shared<Material>();
    BaseLogic* base = Preset(0, 0, {{R::R, 1}, {R::B, 2}});
    BlockLogic* block = BracketAt(base, 1)->GetBlocks()[1].Get();
    BlockLogic* red = BracketAt(base, 0)->GetBlocks()[0].Get();
    auto material = [](BlockLogic* b) { return b->Visuals->GetComponent<MeshRenderer>()->material; };
    const MaterialPtr redOwn = material(red), blueOwn = material(block);
    ASSERT_NE(redOwn, blueOwn);
    EXPECT_TRUE(block->Select());
    EXPECT_EQ(material(red), selected);
    EXPECT_EQ(material(block), selected);
    block->Deselect();
    // Each block gets its own colour back, not one material for all.
    EXPECT_EQ(material(block), blueOwn);
    EXPECT_EQ(material(red), redOwn);

    BracketAt(base, 1)->WasBombed = true;
    EXPECT_FALSE(block->Select());
    EXPECT_EQ(material(red), redOwn);
}

TEST_F(BracketTest, SelectionLeavesTheRoofItsOwnMaterial) {
    const MaterialPtr selected = generator->blockSelectedMaterial = std::make_shared<Material>();
    BaseLogic* base = Preset(0, 0, {{R::G, 4}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->UpdateBlockTypes(false);
    ASSERT_NE(bracket->GetRoof(), nullptr);
    std::vector<MaterialPtr> roofMaterials;
    for (MeshRenderer* r : bracket->GetRoof()->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        roofMaterials.push_back(r->material);
    base->Select();
    for (const auto& block : bracket->GetBlocks()) {
        for (MeshRenderer* r : block->Visuals->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->GetComponentInParent<RoofLogic>() &&
                r->GetComponentInParent<BlockLogic>() == block.Get()) {
                EXPECT_EQ(r->material, selected);
            }
        }
    }
    size_t i = 0;
    for (MeshRenderer* r : bracket->GetRoof()->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_EQ(r->material, roofMaterials[i++]);
}

TEST_F(BracketTest, RotationTurnsTheBracketButKeepsTheLowestBlocksFacing) {
    BaseLogic* base = Preset(1, 1, {{R::R, 2}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->RotateAnimation(90.0f);
    const glm::vec3 forward = bracket->AnimRotationTransform->Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    const glm::vec3 blockForward = bracket->GetBlocks()[0]->gameObject()->Forward();
    EXPECT_NEAR(blockForward.z, 1.0f, 1e-5f);
}

TEST_F(BracketTest, TextAndDebugLines) {
    BaseLogic* base = Preset(0, 1, {{R::Y, 4}});
    BracketLogic* bracket = BracketAt(base, 0);
    EXPECT_EQ(bracket->ToString(), "YYYY");
    bracket->_debug = true;
    LogCapture log;
    bracket->StartMerge(false, BracketAnimMode::MergeToGround, nullptr);
    bracket->OnPartialMergeDone();
    EXPECT_TRUE(log.Contains("BracketLogic 2: Start Merge - False"));
    EXPECT_TRUE(log.Contains("BracketLogic 2: Partial Merge 1 Done"));
    EXPECT_TRUE(log.Contains("BracketLogic 2 Error: Merge Callback missing!"));
    EXPECT_TRUE(bracket->WasPulled);
}
}  // namespace
