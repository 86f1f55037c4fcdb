// The level sequence on the real "Game" scene, with a manager of the test's own and levels with a
// switchable condition.
#include <gtest/gtest.h>

#include "gui/GameState.h"
#include "gui/ScoreBillboard.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "support/Managers.h"
#include "tutorial/TutorialCondition.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSetup.h"

using namespace hr;

namespace {

// A condition the test switches on.
class SwitchCondition : public TutorialCondition {
public:
    // The test sets `met` by hand, while the two counters record how often the manager starts and
    // stops the watch. They begin no watch of their own.
    bool met = false;
    int started = 0;
    int stopped = 0;
    bool CheckCondition() override { return met; }
    void StartContinuousConditionChecking() override { ++started; }
    void StopContinuousConditionChecking() override { ++stopped; }
};

class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        test_support::OpenGameScene(scene);
        state = GameState::Instance;
        resets = test_support::BoardResets();
    }
    void TearDown() override { ScriptHooks::Clear(); }
    void Settle() { test_support::RunUntilSettled(scene, &resets); }

    TutorialManager* MakeManager(int levels, float delayOnDone = 0.0f, bool resetMark = false) {
        scene.BeginBuild();
        GameObject* root = scene.CreateObject("Tutorial");
        gui = scene.CreateObject("Overlay");
        std::vector<Ref<TutorialSetup>> setups;
        for (int i = 0; i < levels; ++i) {
            GameObject* level = scene.CreateObject("Level" + std::to_string(i), root);
            conditions.push_back(level->AddComponent<SwitchCondition>());
            auto* setup = level->AddComponent<TutorialSetup>();
            GameObject* slide = scene.CreateObject("Slide" + std::to_string(i), gui);
            slides.push_back(slide);
            setup->guiSlide.Reset(slide);
            setup->delayOnDone = delayOnDone;
            setup->resetBoard = true;
            setup->tutorialPresetFile = i % 2 == 0 ? "tutorial/01_place.txt" : "tutorial/02_merge.txt";
            setups.emplace_back(setup);
        }
        auto* manager = root->AddComponent<TutorialManager>();
        manager->resetTutorialComplete = resetMark;
        manager->tutorialGui.Reset(gui);
        banner = scene.CreateObject("DoneBanner");
        manager->doneBanner.Reset(banner);
        manager->tutorialSetups = setups;
        scene.EndBuild();
        return manager;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            scene.Frame(0.05f);
            resets.Sample();
        }
    }
    std::string SlidesShown() const {
        std::string s;
        for (GameObject* slide : slides) s += slide->ActiveSelf() ? '1' : '0';
        return s;
    }
    int StoredMark() const { return SettingsStore::Instance()->GetInt(TutorialManager::TutorialCompleteKey); }

    Scene scene;
    GameState* state = nullptr;
    GameObject* gui = nullptr;
    GameObject* banner = nullptr;
    std::vector<SwitchCondition*> conditions;
    std::vector<GameObject*> slides;
    test_support::BoardResets resets;
};

TEST_F(TutorialManagerTest, StartLeadsIntoTheFirstLevel) {
    TutorialManager* tutorial = MakeManager(3);
    EXPECT_FALSE(gui->ActiveSelf());
    EXPECT_EQ(SlidesShown(), "000");
    tutorial->current = 2;
    tutorial->StartTutorial();
    EXPECT_EQ(tutorial->current, 0);
    EXPECT_EQ(state->GameMode, GameMode::Tutorial);
    Settle();
    EXPECT_EQ(resets.count, 1);
    EXPECT_FALSE(state->Pause);
    EXPECT_TRUE(gui->ActiveSelf());
    EXPECT_EQ(SlidesShown(), "100");
    EXPECT_EQ(conditions[0]->started, 1);
    // Only leaving the first level marks the tutorial as played.
    EXPECT_EQ(StoredMark(), 0);
    EXPECT_EQ(tutorial->GetBuildingPresetFile().substr(0, 2), "A;");
}

TEST_F(TutorialManagerTest, DelayOnDoneAdvancesAtOnceOrAfterOneSecond) {
    struct Case {
        float delayOnDone;
        bool atOnce;
    };
    // The value only selects between going on at once and waiting. 0.005 still counts as no delay,
    // while 0.02 and 3.0 both wait the same one second, so the level with 3.0 has moved on after
    // 1.1 seconds too.
    for (const Case& c : {Case{0.005f, true}, Case{0.0f, true}, Case{0.02f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.delayOnDone);
        TutorialManager* tutorial = MakeManager(3, c.delayOnDone);
        tutorial->StartTutorial();
        SwitchCondition* first = conditions[0];
        first->met = true;
        tutorial->CheckTutorialCondition();
        EXPECT_EQ(tutorial->current, c.atOnce ? 1 : 0);
        Run(0.9);
        EXPECT_EQ(tutorial->current, c.atOnce ? 1 : 0);
        Run(0.2);
        EXPECT_EQ(tutorial->current, 1);
        EXPECT_EQ(first->stopped, 1);
        // The next case builds objects with the same names, and the vectors hold plain pointers
        // into the old ones. Both must go, or `conditions[0]` would still be the destroyed level's
        // condition.
        scene.Destroy(scene.FindObject("Tutorial"));
        scene.Destroy(gui);
        scene.FlushDestroyed();
        conditions.clear();
        slides.clear();
    }
}

TEST_F(TutorialManagerTest, ChecksDuringTheDelayDoNotSkipALevel) {
    TutorialManager* tutorial = MakeManager(3, 1.0f);
    tutorial->StartTutorial();
    conditions[0]->met = true;
    // The second level is met as well, so a second queued advance would have a level to skip. The
    // first check is due after 1.0 second and one queued at 0.5 would be due at 1.5, both within
    // the 1.7 seconds run here.
    conditions[1]->met = true;
    tutorial->CheckTutorialCondition();
    Run(0.5);
    tutorial->CheckTutorialCondition();
    Run(1.2);
    EXPECT_EQ(tutorial->current, 1);
}

// A done level says so from the met check until the next slide; NEXT on an undone one does not, and no
// score pop-up of the level left behind floats over the next one.
TEST_F(TutorialManagerTest, ADoneLevelIsPraisedUntilTheNextSlideAndItsPopUpsAreCleared) {
    TutorialManager* tutorial = MakeManager(3, 1.0f);
    tutorial->StartTutorial();
    EXPECT_FALSE(banner->ActiveSelf());
    // A Ref is held because the pop-up may be destroyed during the run; the later check accepts an
    // empty reference as well as a pending destroy.
    Ref<GameObject> popUp(scene.CreateObject("ScoreBillboard"));
    popUp->AddComponent<ScoreBillboard>();
    conditions[0]->met = true;
    tutorial->CheckTutorialCondition();
    EXPECT_TRUE(banner->ActiveSelf()) << "while the level waits to move on";
    EXPECT_FALSE(popUp->IsDestroyRequested()) << "its pop-up still rises meanwhile";
    Run(1.1);
    ASSERT_EQ(tutorial->current, 1);
    EXPECT_TRUE(banner->ActiveSelf()) << "through the page turn";
    EXPECT_TRUE(!popUp || popUp->IsDestroyRequested());
    // No page-turn animation runs in this scene, so the test makes the call that reports its end.
    tutorial->OnTransitionDone();
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(SlidesShown(), "010");

    // Into a level that keeps the board: a pop-up there finishes its rise over its building.
    Run(0.6);
    // It is the level being entered, not the one left, whose switch decides whether pop-ups stay.
    tutorial->tutorialSetups[2]->resetBoard = false;
    Ref<GameObject> kept(scene.CreateObject("ScoreBillboard"));
    kept->AddComponent<ScoreBillboard>();
    tutorial->OnNext();
    ASSERT_EQ(tutorial->current, 2);
    EXPECT_FALSE(banner->ActiveSelf()) << "NEXT passes a level over, it did not get done";
    // One frame gives a requested destroy the time to take effect, so a wrongly cleared pop-up
    // would show.
    scene.Frame(0.05f);
    EXPECT_TRUE(kept && !kept->IsDestroyRequested());
    tutorial->OnTransitionDone();
    conditions[2]->met = true;
    tutorial->CheckTutorialCondition();
    Run(1.1);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_FALSE(banner->ActiveSelf()) << "after the last level the game starts";
}

TEST_F(TutorialManagerTest, UnmetOrBaseConditionEndsOnlyThroughNext) {
    TutorialManager* tutorial = MakeManager(2);
    tutorial->StartTutorial();
    tutorial->CheckTutorialCondition();
    // Two seconds is longer than the one-second wait, so an advance queued by mistake would have
    // happened by now.
    Run(2.0);
    EXPECT_EQ(tutorial->current, 0);
    // Outside a tutorial session a met condition does nothing.
    conditions[0]->met = true;
    state->GameMode = GameMode::Standard;
    tutorial->CheckTutorialCondition();
    EXPECT_EQ(tutorial->current, 0);
    state->GameMode = GameMode::Tutorial;
    // The condition is switched off again so that the step to the next level can come from OnNext
    // alone.
    conditions[0]->met = false;

    tutorial->OnNext();
    EXPECT_EQ(tutorial->current, 1);
    EXPECT_EQ(StoredMark(), 1);
    EXPECT_EQ(tutorial->completed, 1);
}

TEST_F(TutorialManagerTest, TransitionBlocksUntilHalfASecondAfterTheGuiIsDone) {
    TutorialManager* tutorial = MakeManager(3);
    tutorial->StartTutorial();
    // The flag is static and so shared by all tests in the process, and some of them end during a
    // page turn. It must not carry over into a new session.
    EXPECT_FALSE(TutorialManager::IsTransitioning);
    tutorial->OnNext();
    EXPECT_TRUE(TutorialManager::IsTransitioning);
    // A second press during the page turn is ignored.
    tutorial->OnNext();
    EXPECT_EQ(tutorial->current, 1);
    // Time alone does not end the page turn: after two seconds the old slide is still up.
    // OnTransitionDone swaps the slides and starts the half-second wait, which is still pending at
    // 0.4 seconds and over by 0.6.
    Run(2.0);
    EXPECT_TRUE(TutorialManager::IsTransitioning);
    EXPECT_EQ(SlidesShown(), "100");

    tutorial->OnTransitionDone();
    EXPECT_EQ(SlidesShown(), "010");
    Run(0.4);
    EXPECT_TRUE(TutorialManager::IsTransitioning);
    EXPECT_TRUE(tutorial->HasPendingRoutine());
    Run(0.2);
    EXPECT_FALSE(TutorialManager::IsTransitioning);
    EXPECT_FALSE(tutorial->HasPendingRoutine());
}

TEST_F(TutorialManagerTest, TransitionDoneForTheFirstLevelChangesNothing) {
    TutorialManager* tutorial = MakeManager(2);
    tutorial->StartTutorial();
    // No page was turned to reach the first level, so the call must neither change slides nor
    // start the wait that follows a turn.
    tutorial->OnTransitionDone();
    EXPECT_EQ(SlidesShown(), "10");
    EXPECT_FALSE(tutorial->HasPendingRoutine());
}

TEST_F(TutorialManagerTest, LeavingTheLastLevelStartsAStandardGameFromAResetBoard) {
    TutorialManager* tutorial = MakeManager(2);
    tutorial->StartTutorial();
    tutorial->OnNext();
    tutorial->OnTransitionDone();
    Run(0.6);
    Settle();
    const int resetsBefore = resets.count;
    conditions[1]->met = true;
    tutorial->CheckTutorialCondition();
    EXPECT_EQ(state->GameMode, GameMode::Standard);
    Settle();
    EXPECT_EQ(resets.count, resetsBefore + 1);
    EXPECT_FALSE(gui->ActiveSelf());
    EXPECT_EQ(SlidesShown(), "00");
    EXPECT_EQ(StoredMark(), 1);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(conditions[1]->stopped, 1);
}

TEST_F(TutorialManagerTest, SkipCancelsWaitingStepsAndUnblocksClicks) {
    TutorialManager* tutorial = MakeManager(3, 1.0f);
    tutorial->StartTutorial();
    tutorial->OnNext();  // a transition is running
    conditions[1]->met = true;
    tutorial->CheckTutorialCondition();  // and an advance waits
    tutorial->OnSkip();
    EXPECT_FALSE(TutorialManager::IsTransitioning);
    EXPECT_EQ(state->GameMode, GameMode::Standard);
    // The index itself does not matter, only that it stays put. Two seconds outlast the waiting
    // advance, and the late OnTransitionDone stands for a page turn that ends after the skip;
    // neither may bring back a slide or a level.
    const int current = tutorial->current;
    Run(2.0);
    tutorial->OnTransitionDone();
    Run(1.0);
    EXPECT_EQ(tutorial->current, current);
    EXPECT_EQ(state->GameMode, GameMode::Standard);
    EXPECT_EQ(SlidesShown(), "000");
    EXPECT_FALSE(gui->ActiveSelf());
    EXPECT_EQ(StoredMark(), 1);
}

TEST_F(TutorialManagerTest, StoredMarkDecidesWhetherTheLaunchLeadsIntoTheTutorial) {
    // The mark is stored before the manager is built, since that is when it is read.
    SettingsStore::Instance()->SetInt(TutorialManager::TutorialCompleteKey, 1);
    TutorialManager* done = MakeManager(2);
    EXPECT_EQ(done->completed, 1);
    EXPECT_FALSE(done->StartLaunchTutorial());
    EXPECT_EQ(state->GameMode, GameMode::Standard);
    scene.Destroy(scene.FindObject("Tutorial"));
    scene.FlushDestroyed();

    // With the reset switch on, building the manager turns the stored 1 back to 0 and also flushes
    // it, so the change does not wait for a later save.
    TutorialManager* again = MakeManager(2, 0.0f, true);
    EXPECT_EQ(again->completed, 0);
    EXPECT_EQ(StoredMark(), 0);
    EXPECT_FALSE(SettingsStore::Instance()->HasUnflushedChanges());
    // The switch outranks the mark: with the mark at 0 the launch still stays out of the tutorial
    // until the switch is off again.
    again->noTutorials = true;
    EXPECT_FALSE(again->StartLaunchTutorial());
    again->noTutorials = false;
    EXPECT_TRUE(again->StartLaunchTutorial());
    EXPECT_EQ(state->GameMode, GameMode::Tutorial);
}

TEST_F(TutorialManagerTest, OutsideTheLevelsThereIsNoPresetAndNoField) {
    TutorialManager* tutorial = MakeManager(1);
    // Index 5 is past the single level. The two empty answers differ: a present but empty list
    // means no active field, while no list at all, as for level 0 below, means that all fields
    // stay active.
    tutorial->current = 5;
    EXPECT_EQ(tutorial->GetBuildingPresetFile(), "No preset file.");
    ASSERT_TRUE(tutorial->GetActiveGridFields().has_value());
    EXPECT_TRUE(tutorial->GetActiveGridFields()->empty());
    tutorial->current = 0;
    // A level without a grid file keeps every field.
    EXPECT_FALSE(tutorial->GetActiveGridFields().has_value());
}

TEST_F(TutorialManagerTest, NoLevelsStartsAGameInstead) {
    TutorialManager* tutorial = MakeManager(0);
    // With an empty list there is no level to enter, so the start goes straight to a standard game
    // and leaves no tutorial running.
    tutorial->StartTutorial();
    EXPECT_EQ(state->GameMode, GameMode::Standard);
    EXPECT_FALSE(tutorial->IsRunning());
}

}  // namespace
