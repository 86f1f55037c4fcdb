// Clip event order and timing, track sampling and the trigger-driven animator.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/Scene.h"

using namespace hr;

namespace {
// Steps an AnimationPlayer through Scene::Frame with chosen time steps and checks the events it
// raises, the transforms it samples and whether it still plays. The fixture puts the player and an
// event recorder on the same object, so events land in one list in the order they fire. A test
// adds a clip, calls Play, runs frames and compares the list. The last test adds an Animator,
// whose states name clips and whose triggers decide which one plays.
class EventLog : public Component {
public:
    std::vector<std::string> events;
    std::function<void(const std::string&)> onEvent;
    void OnAnimationEvent(const std::string& name) override {
        events.push_back(name);
        // Runs after the name is stored, so an event whose handler starts another clip is still in
        // the list.
        if (onEvent) onEvent(name);
    }
};

struct AnimationFixture : ::testing::Test {
    Scene scene;
    GameObject* object = nullptr;
    AnimationPlayer* player = nullptr;
    EventLog* log = nullptr;

    void SetUp() override {
        object = scene.CreateObject("o");
        player = object->AddComponent<AnimationPlayer>();
        log = object->AddComponent<EventLog>();
    }
    // The clip is already in the player's list when it is returned, and the events and tracks a
    // test chains on afterwards go into that same shared clip.
    std::shared_ptr<AnimationClip> AddClip(const std::string& name, float length, bool loop = false) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = length;
        clip->loop = loop;
        player->clips.push_back(clip);
        return clip;
    }
    using Names = std::vector<std::string>;
};
}  // namespace

TEST_F(AnimationFixture, SameMomentEventsFireInClipOrderAndALongFrameRaisesAll) {
    // Added out of time order and with two events at 0.3, so the expected list shows both the
    // sorting by time and that ties keep the order in which they were added.
    AddClip("Appear", 0.5f)
        ->Event(0.5f, "last")
        .Event(0.3f, "first")
        .Event(0.3f, "firstB")
        .Event(0.0f, "zero");
    player->Play("Appear");
    // A single frame of 2.0 passes the whole 0.5 clip. The events at both ends, 0 and the exact
    // length, must still fire before the clip counts as finished.
    scene.Frame(2.0f);
    EXPECT_EQ(log->events, (Names{"zero", "first", "firstB", "last"}));
    EXPECT_FALSE(player->IsPlaying());
    scene.Frame(1.0f);
    EXPECT_EQ(log->events.size(), 4u);  // a finished clip raises nothing more
}

TEST_F(AnimationFixture, EventsOnFrameBoundariesFireExactlyOnce) {
    // Half-open intervals: an event on a frame boundary belongs to the frame that reaches it.
    AddClip("Steps", 1.0f)->Event(0.25f, "a").Event(0.5f, "b").Event(0.75f, "c").Event(1.0f, "d");
    player->Play("Steps");
    std::vector<Names> perFrame;
    // Multiples of 0.25 are exact in binary, so frame ends fall exactly on the events. The first
    // frame reaches 0.25 and raises "a", the fourth reaches 1.0 and raises "d", and the fifth
    // finds the clip finished.
    for (int i = 0; i < 5; ++i) {
        log->events.clear();
        scene.Frame(0.25f);
        perFrame.push_back(log->events);
    }
    EXPECT_EQ(perFrame, (std::vector<Names>{{"a"}, {"b"}, {"c"}, {"d"}, {}}));
}

TEST_F(AnimationFixture, HandlerThatPlaysAnotherClipEndsTheOldClipsEvents) {
    AddClip("Merge", 1.0f)->Event(0.2f, "switch").Event(0.4f, "oldLater");
    AddClip("Bounce", 1.0f)->Event(0.0f, "bounceStart").Event(0.1f, "bounceEarly");
    log->onEvent = [&](const std::string& name) {
        // Play is called while the player is still raising Merge's events. "oldLater" at 0.4 lies
        // within the same 0.5 frame and must be dropped.
        if (name == "switch") player->Play("Bounce");
    };
    player->Play("Merge");
    scene.Frame(0.5f);
    // The new clip starts from its own time 0 in the next frame.
    EXPECT_EQ(log->events, (Names{"switch"}));
    EXPECT_TRUE(player->IsPlaying("Bounce"));
    // Reaches "bounceStart" at 0 but not "bounceEarly" at 0.1. If the 0.3 left over after the
    // switch at 0.2 were carried into the new clip, "bounceEarly" would fire too.
    scene.Frame(0.05f);
    EXPECT_EQ(log->events, (Names{"switch", "bounceStart"}));
}

TEST_F(AnimationFixture, LoopRaisesEachLapsEventsOnce) {
    AddClip("Spin", 1.0f, true)->Event(0.0f, "start").Event(0.5f, "half");
    player->Play("Spin");
    scene.Frame(0.4f);  // [0, 0.4]
    EXPECT_EQ(log->events, (Names{"start"}));
    scene.Frame(0.4f);  // (0.4, 0.8]
    EXPECT_EQ(log->events, (Names{"start", "half"}));
    log->events.clear();
    // Time runs from 0.8 to 3.3 and wraps three times. Each wrap raises "start", but only the two
    // full laps reach "half", and 0.3 remains as the current time.
    scene.Frame(2.5f);  // (0.8, 1] then two full laps and [0, 0.3]
    EXPECT_EQ(log->events, (Names{"start", "half", "start", "half", "start"}));
    EXPECT_NEAR(player->CurrentTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying("Spin"));
}

TEST_F(AnimationFixture, TracksSampleNodesBelowThePlayer) {
    GameObject* child = scene.CreateObject("Roof", object);
    // The ease belongs to the key that a segment ends on. At 0.25 the linear key gives y = 2.5 of
    // 10, while a step key holds the earlier value until its own time, so the scale is still 1 and
    // the child still active.
    AddClip("Rise", 1.0f)
        .get()
        ->Track("Roof", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 10, 0}, Ease::Linear}})
        .Track("", TrackProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}, Ease::Step}})
        .Track("Roof", TrackProperty::Active, {{0.0f, {1, 0, 0}}, {0.5f, {0, 0, 0}, Ease::Step}});
    player->Play("Rise");
    scene.Frame(0.25f);
    EXPECT_NEAR(child->localPosition.Get().y, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(object->localScale.Get().x, 1.0f);
    EXPECT_TRUE(child->ActiveSelf());
    // Takes the time to 1.25, past the length of 1.0, so the tracks have to be sampled at their
    // last keys even though the clip ends inside this frame.
    scene.Frame(1.0f);
    EXPECT_NEAR(child->localPosition.Get().y, 10.0f, 1e-4f);  // the last pose stays
    EXPECT_FLOAT_EQ(object->localScale.Get().x, 2.0f);
    EXPECT_FALSE(child->ActiveSelf());
}

TEST_F(AnimationFixture, PlayingAnUnknownClipIsRefused) {
    AddClip("Known", 1.0f);
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->PlayAt(5));
    EXPECT_FALSE(player->PlayAt(-1));
    EXPECT_TRUE(player->PlayAt(0));
}

TEST(Animator, TriggersTakeTransitionsAndWaitForTheStateThatUsesThem) {
    Scene scene;
    GameObject* o = scene.CreateObject("gui");
    auto* player = o->AddComponent<AnimationPlayer>();
    for (const char* name : {"ShowClip", "HideClip"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        player->clips.push_back(clip);
    }
    scene.BeginBuild();
    auto* animator = o->AddComponent<Animator>();
    animator->states = {{"Hidden", ""}, {"Shown", "ShowClip"}, {"Gone", "HideClip"}};
    animator->transitions = {{"Hidden", "Show", "Shown"}, {"Shown", "Hide", "Gone"}, {"", "Reset", "Hidden"}};
    // The animator is in its first state as soon as the build ends, before any frame, so its
    // states and transitions have to be filled in before this call.
    scene.EndBuild();
    EXPECT_EQ(animator->CurrentState(), "Hidden");

    animator->SetTrigger("Hide");  // no transition of Hidden uses it: it waits
    scene.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_TRUE(animator->IsTriggerSet("Hide"));

    animator->SetTrigger("Show");
    scene.Frame(0.1f);
    // "Hide" was pending as well and fits Shown, yet the animator stops here: one frame takes one
    // transition, and the next frame takes the other.
    EXPECT_EQ(animator->CurrentState(), "Shown");
    EXPECT_TRUE(player->IsPlaying("ShowClip"));
    EXPECT_FALSE(animator->IsTriggerSet("Show"));  // taking a transition consumes its trigger

    scene.Frame(0.1f);  // the waiting trigger is taken now
    EXPECT_EQ(animator->CurrentState(), "Gone");
    EXPECT_TRUE(player->IsPlaying("HideClip"));

    animator->SetTrigger("Show");
    // If "Show" stayed set, it would be taken one frame after "Reset" leads back to Hidden. The
    // second frame below is there to notice that.
    animator->ResetTrigger("Show");
    animator->SetTrigger("Reset");  // from any state
    scene.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    scene.Frame(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
}
