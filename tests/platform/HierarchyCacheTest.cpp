// What the engine caches about the hierarchy (world matrices and rotations, activity, components by
// type, who gets Update) must follow every change of parents, poses, activity and components.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/Scene.h"

using namespace hr;

namespace {

// The world matrix and rotation worked out from the local fields alone, with no cache involved.
glm::mat4 FreshWorld(const GameObject* o) {
    // A point is scaled first, then rotated, then moved, and the parent's matrix goes on the left.
    // The tests compare this with the engine's matrix by exact equality, so regrouping the
    // products could fail them through rounding alone.
    glm::mat4 local = glm::scale(
        glm::translate(glm::mat4(1.0f), o->localPosition.Get()) * glm::mat4_cast(o->localRotation.Get()),
        o->localScale.Get());
    return o->GetParent() ? FreshWorld(o->GetParent()) * local : local;
}
// Multiplies the quaternions alone, so an uneven or zero scale in a parent does not disturb the
// result, as it would if the rotation were taken out of the world matrix.
glm::quat FreshRotation(const GameObject* o) {
    return o->GetParent() ? FreshRotation(o->GetParent()) * o->localRotation.Get() : o->localRotation.Get();
}

// One chain, root over parent over child, and a separate root called other. Members are
// initialised in the order they are declared, so the scene must come first and each object after
// the one it is created under.
struct Hierarchy : ::testing::Test {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* parent = scene.CreateObject("parent", root);
    GameObject* child = scene.CreateObject("child", parent);
    GameObject* other = scene.CreateObject("other");
};

TEST_F(Hierarchy, WorldPoseFollowsEveryChangeAboveIt) {
    root->localPosition = {1, 2, 3};
    parent->localPosition = {0, 5, 0};
    child->localPosition = {2, 0, 0};
    other->localPosition = {-4, 0, 7};
    // With this root turned by 90 degrees, moving a branch under it changes the world rotations of
    // that branch as well as its positions.
    other->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another: each starts from the poses and parents the last one left, so
    // their order matters. Flattening sets the root's y scale to 0, after which the world matrices
    // below have lost that axis. Unflattening must therefore rebuild them from the local fields.
    const Step steps[] = {
        {"move the root",
         [&] {
             root->localPosition = {-3, 0, 1};
         }},
        {"turn the parent", [&] { parent->localRotation = turn; }},
        {"scale the parent",
         [&] {
             parent->localScale = {2, 0.5f, 2};
         }},
        {"flatten the root",
         [&] {
             root->localScale = {1, 0, 1};
         }},
        {"unflatten the root", [&] { root->localScale = glm::vec3(1.0f); }},
        {"move the parent by a step", [&] { parent->localPosition += glm::vec3(0, 1, 0); }},
        {"reparent the parent keeping its local pose", [&] { parent->SetParent(other); }},
        {"move the new grandparent",
         [&] {
             other->localPosition = {0, 0, 0};
         }},
        {"reparent the child keeping its world pose", [&] { child->SetParent(root, true); }},
        {"make the child a root", [&] { child->SetParent(nullptr); }},
        {"put the child back below the parent", [&] { child->SetParent(parent); }},
        {"set the parent's world position",
         [&] {
             parent->SetPosition({9, 9, 9});
         }},
        {"set the parent's world rotation", [&] { parent->SetRotation(turn); }},
    };
    for (const Step& step : steps) {
        // Read everything first, so the change below meets filled caches.
        for (GameObject* o : {root, parent, child, other}) {
            (void)o->WorldMatrix();
            (void)o->GetRotation();
        }
        const glm::vec3 childBefore = child->GetPosition();
        step.change();
        // Checks all four objects after each step, not just the changed one, because a stale cache
        // would most likely show in a descendant that nobody touched directly.
        for (GameObject* o : {root, parent, child, other}) {
            EXPECT_EQ(o->WorldMatrix(), FreshWorld(o)) << step.what << ": " << o->GetName();
            EXPECT_EQ(o->GetRotation(), FreshRotation(o)) << step.what << ": " << o->GetName();
        }
        // The text must equal that of the entry in steps, or this check is skipped. It allows a
        // tolerance because keeping the world pose means working out a new local pose, which
        // rounds.
        if (std::string(step.what) == "reparent the child keeping its world pose") {
            EXPECT_NEAR(glm::length(child->GetPosition() - childBefore), 0.0f, 1e-4f);
        }
    }
}

TEST_F(Hierarchy, AParentBelowTheObjectItselfIsRefused) {
    for (GameObject* below : {root, parent, child}) {
        // Offers root itself, its child and its grandchild as its parent. Each would close a loop
        // and leave a walk up the parents, such as the one in FreshWorld, without an end. A
        // refused call must keep the old links and not detach the object.
        root->SetParent(below);
        child->SetParent(child);
        EXPECT_EQ(root->GetParent(), nullptr);
        EXPECT_EQ(parent->GetParent(), root);
        EXPECT_EQ(child->GetParent(), parent);
    }
    other->SetParent(other);  // no children: only itself could close a cycle
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST_F(Hierarchy, WorldVersionChangesOnlyWithTheWorldMatrix) {
    parent->localPosition = {1, 0, 0};
    // Used as a stamp: the test asks only whether it is the same or different, not how far it
    // moved.
    unsigned version = child->WorldVersion();
    parent->localPosition = {1, 0, 0};  // the same value again, as a follower writes every frame
    EXPECT_EQ(child->WorldVersion(), version);
    other->localPosition = {5, 0, 0};  // another branch
    EXPECT_EQ(child->WorldVersion(), version);
    // A change two levels above must reach the child's version although nothing was written to the
    // child or its parent.
    root->localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    EXPECT_NE(child->WorldVersion(), version);
    version = child->WorldVersion();
    // The child keeps its local pose but leaves the turned root and the parent's offset of 1 for
    // an offset of 5, so its world matrix differs.
    child->SetParent(other);
    EXPECT_NE(child->WorldVersion(), version);
}

// Several instances write to one log, so the order of messages across objects can be checked. The
// log must be set before OnEnable runs, which is why the tests add this component between
// BeginBuild and EndBuild.
class Watch : public Component {
public:
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    void OnEnable() override { log->push_back(gameObject()->GetName() + " on"); }
    void OnDisable() override { log->push_back(gameObject()->GetName() + " off"); }
    void Update(float) override { ++updates; }
};

TEST_F(Hierarchy, ActivityFollowsParentsAndReparenting) {
    std::vector<std::string> log;
    for (GameObject* o : {parent, child}) {
        scene.BeginBuild();
        o->AddComponent<Watch>()->log = &log;
        scene.EndBuild();
    }
    log.clear();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool parentActive, childActive;
        std::vector<std::string> heard;
    };
    // These steps also run on from one another. A message is due only when the activity in the
    // hierarchy really changes: switching the child below an inactive root leaves it inactive
    // before and after, so nothing is heard. The upper object is told first, so once the parent
    // hangs below the child, the child's message leads.
    const Step steps[] = {
        {"deactivate the root", [&] { root->SetActive(false); }, false, false, {"parent off", "child off"}},
        {"deactivate the child below it", [&] { child->SetActive(false); }, false, false, {}},
        {"activate the child below it", [&] { child->SetActive(true); }, false, false, {}},
        {"move the child to an active root", [&] { child->SetParent(other); }, false, true, {"child on"}},
        {"move the parent there too", [&] { parent->SetParent(child); }, true, true, {"parent on"}},
        {"deactivate that root", [&] { other->SetActive(false); }, false, false, {"child off", "parent off"}},
        {"make the child a root of its own",
         [&] { child->SetParent(nullptr); },
         true,
         true,
         {"child on", "parent on"}},
        {"move the child under the inactive root",
         [&] { child->SetParent(root); },
         false,
         false,
         {"child off", "parent off"}},
        {"activate the root", [&] { root->SetActive(true); }, true, true, {"child on", "parent on"}},
    };
    for (const Step& step : steps) {
        log.clear();
        step.change();
        EXPECT_EQ(parent->ActiveInHierarchy(), step.parentActive) << step.what;
        EXPECT_EQ(child->ActiveInHierarchy(), step.childActive) << step.what;
        EXPECT_EQ(log, step.heard) << step.what;
    }
}

TEST_F(Hierarchy, OnlyActiveEnabledComponentsUpdateAndADisabledOneComesBack) {
    std::vector<std::string> log;
    scene.BeginBuild();
    Watch* watch = child->AddComponent<Watch>();
    watch->log = &log;
    scene.EndBuild();
    GameObject* plain = scene.CreateObject("plain");
    plain->AddComponent<Component>();  // updates nothing; the scene stops asking it
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(watch->updates, 2);
    // First the component is off on an active object, then it is on below an inactive root.
    // Neither frame may update it, so the count stays at 2.
    watch->SetEnabled(false);
    scene.Frame(0.1f);
    root->SetActive(false);
    watch->SetEnabled(true);
    scene.Frame(0.1f);
    EXPECT_EQ(watch->updates, 2);
    // Both conditions hold again, so the scene has to take the component back into its updates
    // after leaving it out for two frames.
    root->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(watch->updates, 3);
}

// Logs its name and then runs an optional hook, which lets one ticker switch others in the middle
// of the scene's update walk.
class Ticker : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update(float) override {
        log->push_back(gameObject()->GetName());
        if (onUpdate) onUpdate();
    }
};

TEST_F(Hierarchy, AnUpdateThatSwitchesOthersTakesEffectInCreationOrder) {
    std::vector<std::string> log;
    // Updates run in creation order, so the order of the calls below decides whom the walk has
    // already passed when the switcher acts.
    auto make = [&](const char* name) {
        Ticker* t = scene.CreateObject(name)->AddComponent<Ticker>();
        t->log = &log;
        return t;
    };
    Ticker* early = make("early");
    Ticker* switcher = make("switcher");
    Ticker* later = make("later");
    Ticker* woken = make("woken");
    scene.Frame(0.1f);  // all start
    early->gameObject()->SetActive(false);
    woken->gameObject()->SetActive(false);
    bool switched = false;
    switcher->onUpdate = [&] {
        // std::exchange sets the flag and returns its old value, so the switching happens in one
        // frame only and the following frame shows its lasting effect.
        if (std::exchange(switched, true)) return;
        early->gameObject()->SetActive(true);   // already passed: from the next frame
        later->gameObject()->SetActive(false);  // not yet reached: not this frame
        woken->gameObject()->SetActive(true);   // not yet reached: this frame
    };
    log.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"switcher", "woken"}));
    log.clear();
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "switcher", "woken"}));
}

// Only the relation between the two types matters: a lookup by Base also finds Derived components,
// while a lookup by Derived leaves out plain Base ones.
class Base : public Component {};
class Derived : public Base {};

TEST_F(Hierarchy, ComponentsByTypeFollowCreationAndDestruction) {
    Base* a = root->AddComponent<Base>();
    EXPECT_EQ(scene.FindComponents<Base>(), (std::vector<Base*>{a}));
    // Asks while there are none, so that a remembered empty list would be caught once the first
    // Derived is added.
    EXPECT_TRUE(scene.FindComponents<Derived>().empty());
    Derived* b = child->AddComponent<Derived>();
    Base* c = other->AddComponent<Base>();
    EXPECT_EQ(scene.FindComponents<Base>(), (std::vector<Base*>{a, b, c}));
    EXPECT_EQ(scene.FindComponents<Derived>(), (std::vector<Derived*>{b}));

    // A list being walked stays whole while the walk adds components; they show from the next lookup.
    const std::vector<Base*>& walked = scene.FindComponents<Base>();
    std::vector<Base*> seen;
    for (Base* base : walked) {
        seen.push_back(base);
        other->AddComponent<Derived>();
    }
    EXPECT_EQ(seen, (std::vector<Base*>{a, b, c}));
    // The walk saw three entries and added a Derived for each, which makes 3 + 3 = 6 of Base and 1
    // + 3 = 4 of Derived.
    EXPECT_EQ(scene.FindComponents<Base>().size(), 6u);
    EXPECT_EQ(scene.FindComponents<Derived>().size(), 4u);

    // Destruction takes them out at the flush: a destroyed component and a whole destroyed branch.
    scene.Destroy(a);
    // Takes the child and its component b along. The count just below is still 6 because
    // destruction waits for the end of the frame.
    scene.Destroy(parent);
    EXPECT_EQ(scene.FindComponents<Base>().size(), 6u);
    scene.Frame(0.1f);
    const std::vector<Base*>& left = scene.FindComponents<Base>();
    // Of the six, a and b are gone. What remains is c and the three Derived added during the walk,
    // all on other and in creation order, so left[1] is the first Derived. The assertion stops the
    // test before a shorter list is indexed.
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.front(), c);
    for (Base* base : left) EXPECT_EQ(base->gameObject(), other);
    EXPECT_EQ(scene.FindComponent<Derived>(), left[1]);
}

}  // namespace
