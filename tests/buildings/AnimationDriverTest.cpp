// Animation drivers through the real bracket clips: placement, anticipation, merge, dissolve and fall
// reports, each at most once, and the fly-up of a bombed block.
#include <gtest/gtest.h>

#include "buildings/BuildingFixture.h"

using namespace hr;
using namespace hr::test;

namespace {
using R = BlockColor;
using Mode = BracketAnimMode;

struct AnimationDriverTest : BuildingScene {
    std::vector<std::string> log;
    BracketAnimDoneCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    AnimationPlayer* Player(BracketLogic* b) { return b->GetAnimManager()->GetAnimation(); }
    // Advances until the player has no clip, recording each clip it starts.
    std::vector<std::string> RunClips(BracketLogic* bracket, int maxFrames = 240) {
        std::vector<std::string> clips;
        AnimationPlayer* player = Player(bracket);
        for (int i = 0; i < maxFrames; ++i) {
            if (const AnimationClip* clip = player->CurrentClip();
                clip && (clips.empty() || clips.back() != clip->name))
                clips.push_back(clip->name);
            if (!player->IsPlaying()) break;
            Frames(1);
        }
        return clips;
    }
};

TEST_F(AnimationDriverTest, PlacementReportsOnceWhenTheBracketHasLanded) {
    BaseLogic* base = Preset(0, 0, {{R::R, 2}});
    BracketAnimManager* driver = BracketAt(base, 0)->GetAnimManager();
    driver->StartPlacementAnim(Mode::SimplePlacement, Note("placed"));
    EXPECT_EQ(driver->Visuals->localScale, driver->PlacementScale);
    EXPECT_EQ(RunClips(BracketAt(base, 0)), (std::vector<std::string>{"Appear", "Rest"}));
    EXPECT_EQ(log, (std::vector<std::string>{"placed"}));
    driver->OnPlacementAnimDone();
    EXPECT_EQ(log.size(), 1u);

    driver->StartPlacementAnim(Mode::None, Note("never"));
    EXPECT_FALSE(Player(BracketAt(base, 0))->IsPlaying());
    driver->OnPlacementAnimDone();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(AnimationDriverTest, MergeToNeighbourReportsAfterTheFallAndDropsOnlyUnderABracket) {
    for (bool withAbove : {false, true}) {
        SCOPED_TRACE(withAbove ? "bracket above" : "top bracket");
        log.clear();
        CountingAudio* audio = AddCountingAudio();
        BaseLogic* base = withAbove ? Preset(1, 1, {{R::R, 2}, {R::B, 1}}) : Preset(1, 2, {{R::R, 2}});
        BracketLogic* bracket = BracketAt(base, 0);
        bracket->StartMerge(false, Mode::MergeToNeighbour, Note("merged"));
        EXPECT_TRUE(bracket->WasPulled);
        const auto clips = RunClips(bracket);
        EXPECT_EQ(clips, (std::vector<std::string>{"Bounce", "Merge", "Shrink"}));
        EXPECT_EQ(log, (std::vector<std::string>{"merged"}));
        EXPECT_FALSE(bracket->GetAnimManager()->Visuals->ActiveSelf());
        EXPECT_EQ(audio->drops, withAbove ? 1 : 0);
        scene.Destroy(audio->gameObject());
        Frames(1);
    }
}

TEST_F(AnimationDriverTest, MergeIsNotReportedBeforeShrinkEnds) {
    BaseLogic* base = Preset(0, 0, {{R::G, 1}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->StartMerge(false, Mode::MergeToNeighbour, Note("merged"));
    while (!Player(bracket)->IsPlaying("Shrink")) Frames(1);
    EXPECT_TRUE(log.empty());
    RunClips(bracket);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(AnimationDriverTest, BracketsAboveRideOnTheBlocksAndFallWhenTheBracketBelowLeaves) {
    BaseLogic* base = Preset(1, 1, {{R::R, 2}, {R::B, 1}});
    BracketLogic* lower = BracketAt(base, 0);
    BracketLogic* upper = BracketAt(base, 1);
    Frames(1);
    const float groundY = lower->gameObject()->GetPosition().y;
    const float topOfLower = lower->GetBlocks()[1]->Socket->GetPosition().y;
    EXPECT_GT(topOfLower, groundY + 5.0f);
    EXPECT_NEAR(upper->gameObject()->GetPosition().y, topOfLower, 1e-3f);

    lower->RotateAnimation(GridManager::FindGridAngle(1, 1, 1, 2));
    lower->StartMerge(false, Mode::MergeToNeighbour, Note("merged"));
    RunClips(lower);
    Frames(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(upper->gameObject()->GetPosition().y, groundY, 1e-3f);  // fell to the ground
    lower->Remove(false);
    Frames(1);
    EXPECT_EQ(upper->gameObject()->GetParent(), base->gameObject());
    EXPECT_NEAR(upper->gameObject()->GetPosition().y, groundY, 1e-3f);
}

TEST_F(AnimationDriverTest, MergeToGroundHidesAndReportsAtTheEndOfDissolve) {
    BaseLogic* base = Preset(0, 0, {{R::Y, 2}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->StartMerge(false, Mode::MergeToGround, Note("dissolved"));
    EXPECT_EQ(RunClips(bracket), (std::vector<std::string>{"Bounce", "Dissolve"}));
    EXPECT_EQ(log, (std::vector<std::string>{"dissolved"}));
    EXPECT_FALSE(bracket->GetAnimManager()->Visuals->ActiveSelf());
}

TEST_F(AnimationDriverTest, JustPlacedBracketTakesItsAnticipationFromAppear) {
    BaseLogic* base = Preset(0, 0, {{R::B, 1}});
    BracketLogic* bracket = BracketAt(base, 0);
    bracket->AddBlockCount(1);
    bracket->AddBlocks(1, false);
    bracket->StartPlacement(Mode::MergeToSelf, [&] {
        log.push_back("placed");
        bracket->StartMerge(true, Mode::MergeToSelf, Note("merged"));
    });
    EXPECT_EQ(RunClips(bracket), (std::vector<std::string>{"Appear", "Rest"}));
    Seconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "merged"}));
    EXPECT_TRUE(bracket->GetBlocks()[1]->Visuals->ActiveSelf());  // the anticipation started the growth
}

TEST_F(AnimationDriverTest, BracketsLandingTogetherAllGetTheirAnticipation) {
    // Both brackets of a building land in the same frame; the merge starts with the last landing.
    BaseLogic* base = Preset(2, 2, {{R::R, 1}, {R::B, 1}});
    BracketLogic* lower = BracketAt(base, 0);
    BracketLogic* upper = BracketAt(base, 1);
    for (BracketLogic* b : {lower, upper}) {
        b->AddBlockCount(1);
        b->AddBlocks(1, false);
    }
    int landed = 0;
    auto placed = [&] {
        if (++landed < 2) return;
        lower->StartMerge(true, Mode::MergeToSelf, Note("lower merged"));
        upper->StartMerge(true, Mode::MergeToSelf, Note("upper merged"));
    };
    lower->StartPlacement(Mode::MergeToSelf, placed);
    upper->StartPlacement(Mode::MergeToSelf, placed);
    Seconds(1.5f);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(log.size(), 2u);
    for (BracketLogic* b : {lower, upper}) {
        EXPECT_EQ(b->GrowingBlockCount(), 0);
        EXPECT_TRUE(b->GetBlocks()[1]->Visuals->ActiveSelf());
    }
}

TEST_F(AnimationDriverTest, FlyUpWaitsOutItsDelayAndLaunchesOnce) {
    CountingAudio* audio = AddCountingAudio();
    BlockLogic* block = scene.Instantiate(BlockTemplate(BlockColor::R, false))->GetComponent<BlockLogic>();
    SmartFlyAnimator* flyer = block->GetSmartFlyAnimator();
    ASSERT_NE(flyer, nullptr);
    EXPECT_FALSE(flyer->IsEnabled());
    const glm::vec3 start = block->gameObject()->GetPosition();
    block->StartSmartFlyAnim(0.5f, 0.01f);
    Frames(29);  // 29 / 60 s: still waiting
    EXPECT_EQ(block->gameObject()->GetPosition(), start);
    EXPECT_EQ(audio->launches, 0);
    Frames(10);
    const glm::vec3 moved = block->gameObject()->GetPosition();
    EXPECT_GT(moved.y, start.y);
    EXPECT_EQ(moved.x, start.x);
    EXPECT_EQ(moved.z, start.z);
    Frames(30);
    EXPECT_EQ(audio->launches, 1);
    EXPECT_GT(block->gameObject()->GetPosition().y - moved.y, moved.y - start.y);  // accelerating
}
}  // namespace
