// Lifecycle order, end-of-frame destruction, Ref nulling and routine timing.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Scene.h"

using namespace hr;

namespace {
std::vector<std::string> gLog;

class Recorder : public Component {
public:
    std::string tag;
    void Awake() override { gLog.push_back(tag + ":awake"); }
    void OnEnable() override { gLog.push_back(tag + ":enable"); }
    void Start() override { gLog.push_back(tag + ":start"); }
    void Update(float) override { gLog.push_back(tag + ":update"); }
    void OnDisable() override { gLog.push_back(tag + ":disable"); }
    void OnDestroy() override { gLog.push_back(tag + ":destroy"); }
    void OnAnimationEvent(const std::string& name) override { gLog.push_back(tag + ":" + name); }
};

class Waiter : public Component {
public:
    std::vector<double> marks;
    Routine Run() {
        marks.push_back(scene().Time());
        co_await WaitSeconds(1.0);
        marks.push_back(scene().Time());
        co_await NextFrame();
        marks.push_back(scene().Time());
    }
};
}  // namespace

TEST(SceneLifecycle, TemplateAwakensTogetherThenStartsNextFrame) {
    gLog.clear();
    Scene scene;
    scene.Instantiate([](Scene& s) {
        GameObject* o = s.CreateObject("a");
        o->AddComponent<Recorder>()->tag = "a";
        GameObject* b = s.CreateObject("b", o);
        b->AddComponent<Recorder>()->tag = "b";
        gLog.push_back("built");
        return o;
    });
    EXPECT_EQ(gLog, (std::vector<std::string>{"built", "a:awake", "a:enable", "b:awake", "b:enable"}));
    gLog.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST(SceneLifecycle, DestroyTakesEffectAtEndOfFrameAndNullsRefs) {
    gLog.clear();
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    r->tag = "o";
    Ref<Recorder> ref(r);
    Ref<GameObject> objRef(o);
    scene.Frame(0.1f);
    scene.Destroy(o);
    EXPECT_TRUE(ref);
    scene.Frame(0.1f);  // no update for a destroy-requested object, then flushed
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(gLog.back(), "o:destroy");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "o:update"), 1);
}

TEST(SceneLifecycle, RoutineWaitsAndStopsWithOwner) {
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    auto* w = o->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    ASSERT_EQ(w->marks.size(), 1u);
    for (int i = 0; i < 9; ++i) scene.Frame(0.1f);
    EXPECT_EQ(w->marks.size(), 1u);
    scene.Frame(0.1f);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[1], 1.0, 1e-6);
    scene.Frame(0.1f);
    EXPECT_EQ(w->marks.size(), 3u);

    auto* w2 = o->AddComponent<Waiter>();
    w2->StartRoutine(w2->Run());
    EXPECT_EQ(scene.RunningRoutineCount(w2), 1);
    scene.Destroy(o);
    scene.Frame(0.1f);
    EXPECT_EQ(scene.RunningRoutineCount(), 0);
}

TEST(AnimationEvents, SameMomentInClipOrderAndLongFrameRaisesAll) {
    gLog.clear();
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Appear";
    clip->length = 0.5f;
    clip->Event(0.5f, "second").Event(0.3f, "first").Event(0.3f, "firstB");
    auto* player = o->AddComponent<AnimationPlayer>();
    player->clips = {clip};
    o->AddComponent<Recorder>()->tag = "r";
    gLog.clear();
    player->Play("Appear");
    scene.Frame(2.0f);
    std::vector<std::string> events;
    for (auto& l : gLog)
        if (l.find("first") != std::string::npos || l.find("second") != std::string::npos) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{"r:first", "r:firstB", "r:second"}));
    EXPECT_FALSE(player->IsPlaying());
}
