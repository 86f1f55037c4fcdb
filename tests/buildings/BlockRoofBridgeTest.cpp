// Blocks, roofs and bridges: growing with and without a driver, the window morph, roof stages one
// clip at a time and their idle loops, height indicators and bridge connectors.
#include <gtest/gtest.h>

#include "buildings/BridgeLogic.h"
#include "buildings/BuildingFixture.h"
#include "buildings/animation/BlockMorphEventHandler.h"
#include "platform/Log.h"

using namespace hr;
using namespace hr::test;

namespace {

struct BlockRoofBridgeTest : BuildingScene {
    RoofLogic* MakeRoof() {
        return scene.Instantiate(RoofTemplate(BlockColor::R))->GetComponent<RoofLogic>();
    }
    // The clip names the roof's player starts, in order, while `steps` frames run.
    std::vector<std::string> PlayedClips(RoofLogic* roof, int steps) {
        std::vector<std::string> played;
        AnimationPlayer* player = roof->GetComponent<AnimationPlayer>();
        auto note = [&] {
            const AnimationClip* clip = player->CurrentClip();
            std::string name = clip ? clip->name : "";
            if (!name.empty() && (played.empty() || played.back() != name || player->CurrentTime() == 0.0f))
                played.push_back(name);
        };
        note();
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            note();
        }
        return played;
    }
};

TEST_F(BlockRoofBridgeTest, GrowWithoutDriverIsInstantAndReportsBeforeReturning) {
    BlockLogic* block =
        scene.Instantiate(DriverlessBlockTemplate(BlockColor::G, false))->GetComponent<BlockLogic>();
    block->HideFlat();
    EXPECT_FALSE(block->Visuals->ActiveSelf());
    int calls = 0;
    block->GrowAnimated(true, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(block->Visuals->ActiveSelf());
    EXPECT_EQ(block->Visuals->localScale, glm::vec3(1.0f));
    block->OnGrowDone();
    EXPECT_EQ(calls, 1);
}

TEST_F(BlockRoofBridgeTest, WindowedBlockGrowsThenMorphsItsWindowsIn) {
    BlockLogic* block = scene.Instantiate(BlockTemplate(BlockColor::B, true))->GetComponent<BlockLogic>();
    BlockAnimManager* driver = block->GetAnimManager();
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->MorphMesh);
    block->HideFlat();
    EXPECT_FLOAT_EQ(driver->MorphMesh->blendShapeWeight, 100.0f);
    int grown = 0;
    block->GrowAnimated(true, [&] { ++grown; });
    Frames(2);
    EXPECT_TRUE(block->Visuals->ActiveSelf());
    EXPECT_LT(block->Visuals->localScale.Get().y, 1.0f);
    EXPECT_EQ(grown, 0);
    Seconds(0.4f);
    EXPECT_EQ(grown, 1);
    EXPECT_TRUE(driver->MorphAnimation->IsPlaying());  // started from inside "Block_Grow"
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(driver->MorphMesh->blendShapeWeight, 0.0f);
    // The morph player raises its end on the child; the relay reaches the driver's callback.
    int morphed = 0;
    block->Morph([&] { ++morphed; });
    EXPECT_EQ(morphed, 0);
    Seconds(0.5f);
    EXPECT_EQ(morphed, 1);
    EXPECT_EQ(grown, 1);
}

TEST_F(BlockRoofBridgeTest, PlainBlockMorphReportsAtOnce) {
    BlockLogic* block = scene.Instantiate(BlockTemplate(BlockColor::Y, false))->GetComponent<BlockLogic>();
    int morphed = 0;
    block->Morph([&] { ++morphed; });
    EXPECT_EQ(morphed, 1);
}

TEST_F(BlockRoofBridgeTest, RoofListsItsTenClipsAndStartsHidden) {
    RoofLogic* roof = MakeRoof();
    ASSERT_EQ(roof->AnimationNames().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(roof->AnimationNames()[i], RoofClipName(i));
    EXPECT_FALSE(roof->Visuals->ActiveSelf());
    roof->SetTargetState(2);  // below the first stage
    EXPECT_EQ(roof->TargetAnimState(), 0);
    EXPECT_FALSE(roof->Visuals->ActiveSelf());
    EXPECT_FALSE(roof->GetComponent<AnimationPlayer>()->IsPlaying());
}

TEST_F(BlockRoofBridgeTest, HeightsMapToStages) {
    const std::vector<std::pair<int, int>> table = {{3, 1}, {4, 2}, {5, 3},  {6, 3},  {7, 4},
                                                    {8, 4}, {9, 5}, {10, 5}, {11, 6}, {40, 6}};
    for (auto [height, stage] : table) {
        RoofLogic* roof = MakeRoof();
        roof->SetTargetState(height);
        EXPECT_EQ(roof->TargetAnimState(), stage) << "height " << height;
    }
}

TEST_F(BlockRoofBridgeTest, RoofStepsThroughOneGrowClipPerStageThenIdles) {
    RoofLogic* roof = MakeRoof();
    roof->_debug = true;
    LogCapture log;
    roof->SetTargetState(7);  // stage 4
    const std::vector<std::string> played = PlayedClips(roof, 120);
    EXPECT_EQ(played, (std::vector<std::string>{"Roof_Grow1", "Roof_Grow2", "Roof_Grow3", "Roof_Grow4",
                                                "Roof_Idle4"}));
    EXPECT_EQ(roof->AnimState(), 4);
    EXPECT_TRUE(roof->Visuals->ActiveSelf());
    EXPECT_TRUE(roof->Visuals->Find("Stage4")->ActiveSelf());
    EXPECT_FALSE(roof->Visuals->Find("Stage3")->ActiveSelf());
    EXPECT_TRUE(log.Contains("HeightTarget 4"));
    EXPECT_TRUE(log.Contains("Play Grow 4"));
    EXPECT_TRUE(log.Contains("Play Idle 2"));

    // A lower height lowers the target, never the stage, and keeps idling.
    roof->SetTargetState(5);
    EXPECT_EQ(roof->TargetAnimState(), 3);
    EXPECT_EQ(roof->AnimState(), 4);
    EXPECT_TRUE(roof->GetComponent<AnimationPlayer>()->IsPlaying("Roof_Idle4"));
}

TEST_F(BlockRoofBridgeTest, RoofBelowStageThreeHoldsItsLastPose) {
    RoofLogic* roof = MakeRoof();
    roof->SetTargetState(4);
    const std::vector<std::string> played = PlayedClips(roof, 60);
    EXPECT_EQ(played, (std::vector<std::string>{"Roof_Grow1", "Roof_Grow2"}));
    EXPECT_FALSE(roof->GetComponent<AnimationPlayer>()->IsPlaying());
}

TEST_F(BlockRoofBridgeTest, IndicatorsShowTheBracketCount) {
    RoofLogic* roof = MakeRoof();
    ASSERT_EQ(roof->HeightIndicators.size(), 1u);
    roof->SetIndicatorHeight(7);
    EXPECT_EQ(roof->HeightIndicators[0]->text, "7");
    roof->HeightIndicators.clear();
    roof->SetIndicatorHeight(9);  // no displays: nothing to do, nothing breaks
}

TEST_F(BlockRoofBridgeTest, BridgeShowsConnectorsTowardsTouchingBlocks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> touching;  // row, column
        bool n, e, s, w;
    };
    const std::vector<Case> cases = {
        {"none", {}, false, false, false, false},
        {"higher row and lower column", {{3, 2}, {2, 1}}, true, true, false, false},
        {"lower row", {{1, 2}}, false, false, true, false},
        {"higher column", {{2, 3}}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = scene.Instantiate(DriverlessBlockTemplate(BlockColor::R, false));
        BlockLogic* own = object->GetComponent<BlockLogic>();
        own->OnPlacementSetup(2, 2, nullptr);
        scene.BeginBuild();
        auto* bridge = object->AddComponent<BridgeLogic>();
        MeshRenderer* renderers[4];
        for (int i = 0; i < 4; ++i)
            renderers[i] = scene.CreateObject("Connector", object)->AddComponent<MeshRenderer>();
        bridge->BridgeNRenderer.Reset(renderers[0]);
        bridge->BridgeERenderer.Reset(renderers[1]);
        bridge->BridgeSRenderer.Reset(renderers[2]);
        bridge->BridgeWRenderer.Reset(renderers[3]);
        scene.EndBuild();
        for (auto [row, column] : c.touching) {
            BlockLogic* other =
                scene.Instantiate(DriverlessBlockTemplate(BlockColor::R, false))->GetComponent<BlockLogic>();
            other->OnPlacementSetup(row, column, nullptr);
            bridge->AddTouchingBlock(other);
        }
        bridge->BridgeTouchingBlocks();
        EXPECT_EQ(renderers[0]->visible, c.n);
        EXPECT_EQ(renderers[1]->visible, c.e);
        EXPECT_EQ(renderers[2]->visible, c.s);
        EXPECT_EQ(renderers[3]->visible, c.w);
        bridge->ClearTouchingBlocks();
        bridge->BridgeTouchingBlocks();
        for (MeshRenderer* r : renderers) EXPECT_FALSE(r->visible);
    }
}
}  // namespace
