// Lifecycle order, walks that add or destroy objects, end-of-frame destruction, Ref nulling,
// routine timing and scene loading.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Scene.h"

using namespace hr;

namespace {
// Shared log to which the recorders below append a tagged entry from each lifecycle hook, so
// comparing it shows the order of calls across objects. Tests build objects, run frames and
// compare the log, covering updates that add or destroy objects, destruction at the frame's end
// and scene loading. The log outlives a test, so the fixture clears it first. The routine tests do
// not use it: their coroutine records the frame numbers at which it resumes.
std::vector<std::string> gLog;

class Recorder : public Component {
public:
    std::string tag;
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { gLog.push_back(tag + ":awake"); }
    void OnEnable() override { gLog.push_back(tag + ":enable"); }
    void Start() override { gLog.push_back(tag + ":start"); }
    void Update(float) override {
        gLog.push_back(tag + ":update");
        // Runs after the update entry is logged, so whatever the hook causes appears behind it.
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { gLog.push_back(tag + ":disable"); }
    void OnDestroy() override { gLog.push_back(tag + ":destroy"); }
};

// Built as a template, so the tag is set before Awake.
Recorder* AddRecorder(Scene& s, const std::string& tag, GameObject* parent = nullptr) {
    s.BeginBuild();
    auto* r = s.CreateObject(tag, parent)->AddComponent<Recorder>();
    r->tag = tag;
    s.EndBuild();
    return r;
}

// Picks one hook for all tags, in log order. The size test must come first: the sizes are
// unsigned, so the subtraction would wrap for an entry shorter than the suffix.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& l : gLog)
        if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(l);
    return out;
}

struct LifecycleTest : ::testing::Test {
    Scene scene;
    void SetUp() override { gLog.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, TemplateAwakensTogetherThenStartsBeforeFirstUpdate) {
    scene.Instantiate([](Scene& s) {
        GameObject* o = s.CreateObject("a");
        o->AddComponent<Recorder>()->tag = "a";
        GameObject* b = s.CreateObject("b", o);
        b->AddComponent<Recorder>()->tag = "b";
        // Both components exist by now, yet no awake entry may stand before this one.
        gLog.push_back("built");
        return o;
    });
    // Each component gets its Awake and OnEnable together before the next one's turn, whereas the
    // starts below all come before the first update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"built", "a:awake", "a:enable", "b:awake", "b:enable"}));
    gLog.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    Recorder* first = AddRecorder(scene, "first");
    AddRecorder(scene, "second");
    bool spawned = false;
    first->onUpdate = [&](Recorder& self) {
        // The hook runs in each frame, so without the flag the second frame would add another
        // object and upset the exact log below.
        if (spawned) return;
        spawned = true;
        AddRecorder(self.scene(), "late");
    };
    scene.Frame(0.1f);
    // The new object is awake at once but neither starts nor updates inside the walk that made it.
    EXPECT_EQ(Only(":update"), (std::vector<std::string>{"first:update", "second:update"}));
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "late:awake"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "late:start"), 0);
    gLog.clear();
    scene.Frame(0.1f);
    // The late start comes ahead of the first object's update: pending starts run before the
    // update walk, not within it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"late:start", "first:update", "second:update", "late:update"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLaterUpdatesAndFlushesAtFrameEnd) {
    Recorder* killer = AddRecorder(scene, "killer");
    Recorder* victim = AddRecorder(scene, "victim");
    Ref<Recorder> victimRef(victim);
    Ref<GameObject> victimObject(victim->gameObject());
    // Gets the start entries out of the way, so the log of the next frame holds only updates and
    // the destruction.
    scene.Frame(0.1f);
    gLog.clear();
    killer->onUpdate = [&](Recorder& self) {
        self.scene().Destroy(victim->gameObject());
        // Still there for the rest of the frame.
        EXPECT_TRUE(victimRef);
        EXPECT_TRUE(victimRef->IsDestroyRequested());
    };
    scene.Frame(0.1f);
    // The victim comes later in the walk but has no update entry. Its disable and destroy follow
    // when the frame ends.
    EXPECT_EQ(gLog, (std::vector<std::string>{"killer:update", "victim:disable", "victim:destroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(victimObject);
    EXPECT_EQ(scene.FindObject("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndNullsTheirRefs) {
    Recorder* parent = AddRecorder(scene, "parent");
    Recorder* child = AddRecorder(scene, "child", parent->gameObject());
    Ref<Recorder> childRef(child);
    scene.Destroy(parent->gameObject());
    scene.FlushDestroyed();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(scene.Objects().empty());
    // Children go first.
    EXPECT_EQ(Only(":destroy"), (std::vector<std::string>{"child:destroy", "parent:destroy"}));
}

TEST_F(LifecycleTest, InactiveComponentStartsWhenActivated) {
    Recorder* r = AddRecorder(scene, "r");
    // Awake and OnEnable have already run by now, but Start has not. It stays pending until a
    // frame finds the object active.
    r->gameObject()->SetActive(false);
    scene.Frame(0.1f);
    EXPECT_TRUE(Only(":start").empty());
    r->gameObject()->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(Only(":start"), (std::vector<std::string>{"r:start"}));
    EXPECT_EQ(Only(":update"), (std::vector<std::string>{"r:update"}));
    // Comes from the deactivation before the first frame: a component hears OnDisable even when it
    // has not started yet.
    EXPECT_EQ(Only(":disable").size(), 1u);
}

TEST_F(LifecycleTest, LoadSceneKeepsObjectsMarkedToSurvive) {
    scene.RegisterScene("One", [](Scene& s) { AddRecorder(s, "one"); });
    scene.RegisterScene("Two", [](Scene& s) { AddRecorder(s, "two"); });
    Recorder* kept = AddRecorder(scene, "kept");
    kept->gameObject()->DontDestroyOnLoad();
    // Builds its scene at once, so "one" already exists when the deferred load is requested and
    // can be seen to last until the frame's end.
    scene.LoadSceneNow("One");
    scene.LoadScene("Two");
    EXPECT_NE(scene.FindObject("one"), nullptr);  // a deferred load waits for the frame's end
    scene.Frame(0.1f);
    EXPECT_EQ(scene.FindObject("one"), nullptr);
    EXPECT_NE(scene.FindObject("two"), nullptr);
    EXPECT_NE(scene.FindObject("kept"), nullptr);
    EXPECT_EQ(scene.ActiveSceneName(), "Two");
}

namespace {
class Waiter : public Component {
public:
    std::vector<long long> resumedAt;
    bool startInUpdate = false;
    Routine WaitOneSecond() {
        co_await WaitSeconds(1.0);
        resumedAt.push_back(scene().FrameCount());
        co_await NextFrame();
        resumedAt.push_back(scene().FrameCount());
    }
    void Update(float) override {
        // The frame count equals 5 in a single update, so the routine is started only once.
        if (startInUpdate && scene().FrameCount() == 5) StartRoutine(WaitOneSecond());
    }
};
}  // namespace

TEST(Routines, OneSecondAtSixtyFramesResumesAtFrameSixty) {
    struct Case {
        bool fromUpdate;
        long long expected;
    };
    // The wait must not slip a frame because 1/60 is inexact in floating point. Started before the
    // first frame, it ends in frame 60. Started in the update of frame 5, it ends in frame 5 + 60
    // = 65, so the time of the starting frame does not count towards it.
    for (Case c : {Case{false, 60}, Case{true, 65}}) {
        Scene scene;
        auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
        w->startInUpdate = c.fromUpdate;
        if (!c.fromUpdate) w->StartRoutine(w->WaitOneSecond());
        for (int i = 0; i < 70; ++i) scene.Frame(1.0f / 60.0f);
        ASSERT_EQ(w->resumedAt.size(), 2u) << "from update " << c.fromUpdate;
        EXPECT_EQ(w->resumedAt[0], c.expected) << "from update " << c.fromUpdate;
        EXPECT_EQ(w->resumedAt[1], c.expected + 1);
    }
}

TEST(Routines, RoutineStopsWithItsOwner) {
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    auto* w = o->AddComponent<Waiter>();
    auto* other = scene.CreateObject("other")->AddComponent<Waiter>();
    w->StartRoutine(w->WaitOneSecond());
    other->StartRoutine(other->WaitOneSecond());
    EXPECT_EQ(scene.RunningRoutineCount(), 2);
    // The owner goes at the end of the first frame, long before its second is over. From then on w
    // points to a destroyed component, so only the other waiter is examined.
    scene.Destroy(o);
    for (int i = 0; i < 70; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
    EXPECT_EQ(other->resumedAt.size(), 2u);
}

TEST(Routines, StopRoutineFromInsideAnotherRoutine) {
    Scene scene;
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    RoutineId victim = w->StartRoutine(w->WaitOneSecond());
    struct Stopper : Component {
        RoutineId target = 0;
        Routine Run() {
            // Waiting a frame first means the stop is made by a routine that has itself been
            // resumed, while the victim is still in its one-second wait.
            co_await NextFrame();
            StopRoutine(target);
        }
    };
    auto* s = scene.CreateObject("s")->AddComponent<Stopper>();
    s->target = victim;
    s->StartRoutine(s->Run());
    for (int i = 0; i < 70; ++i) scene.Frame(1.0f / 60.0f);
    // A routine that ran to its end would also leave the count at 0, so the empty list is what
    // shows that it was stopped.
    EXPECT_TRUE(w->resumedAt.empty());
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
}
