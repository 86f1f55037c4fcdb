// The scene: owns every object, runs the frame as a list of named phases, keeps game time,
// resumes routines, advances animation players and flushes destructions at the end of the frame.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace hr {

class AnimationPlayer;
class Animator;

// A template builds an object hierarchy with its components and returns its root.
using Template = std::function<GameObject*(Scene&)>;

enum class FramePhase { Input, Start, Update, Routines, Animation, Destroy, Render, Count };
const char* FramePhaseName(FramePhase phase);

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that the current frame runs in (the most recently constructed one that still lives).
    static Scene* Current();

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Builds the template, places its root at a world position and rotation, then awakens what it made.
    GameObject* Instantiate(const Template& tmpl, const glm::vec3& position = glm::vec3(0.0f),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    // Brackets a batch of creation: components added in between are awakened together at the end.
    void BeginBuild();
    void EndBuild();

    // Destruction takes effect at the end of the frame (or at FlushDestroyed).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void FlushDestroyed();

    // Objects by name (first match, active or not), roots, and every live object.
    GameObject* FindObject(const std::string& name) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    // Components by type, in creation order. The lists follow components as they come and go, so a
    // lookup neither scans nor allocates; a list handed out stays valid to the end of the frame.
    template <class T>
    T* FindComponent() const;
    template <class T>
    const std::vector<T*>& FindComponents() const;
    // Changes whenever a component comes or goes.
    unsigned long long ComponentGeneration() const { return _componentGeneration; }

    // One frame, phase by phase. The input phase is the caller's (it fills Input before calling).
    void Frame(float dt);
    float DeltaTime() const { return _deltaTime; }
    double Time() const { return _time; }
    long long FrameCount() const { return _frame; }

    // How soon the scene needs its next frame, for a loop that draws on demand: Active motion at the
    // display rate, Idle (looping decoration) at a lower rate, None until an event or a timed wake.
    enum class Motion { None, Idle, Active };
    // Motion sources that the scene cannot see (an Update that moves things) ask for frames here.
    void RequestFrame(Motion motion) {
        if (motion > _motion) _motion = motion;
    }
    // What the last frame and everything since asked for, with what the scene itself knows: routines
    // due at the next frame, components waiting to start, a scene load or destruction pending.
    Motion NextFrameNeed() const;
    // Game time at which the earliest timed routine continues; infinity when none waits on time.
    double NextTimedWake() const;

    // Renders in the render phase; none in headless runs.
    void SetRenderHook(std::function<void(Scene&)> hook) { _renderHook = std::move(hook); }

    // App notifications to every live component, in creation order.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Scenes by name. LoadScene destroys every object not kept on load and builds the named scene
    // at the end of the current frame; LoadSceneNow does it at once (start-up, tests).
    void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
    bool HasScene(const std::string& name) const { return _sceneBuilders.count(name) > 0; }
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }

    // Routines (see Routine.h).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);
    int RunningRoutineCount(const Component* owner = nullptr) const;

    // Animation players and animators take part in the animation phase once awake.
    void RegisterPlayer(AnimationPlayer* player);
    void RegisterAnimator(Animator* animator);

    // Seconds spent in each phase of the last frame and summed over all frames.
    struct Profile {
        std::array<double, static_cast<int>(FramePhase::Count)> last{};
        std::array<double, static_cast<int>(FramePhase::Count)> total{};
        long long frames = 0;
    };
    const Profile& GetProfile() const { return _profile; }
    void AddPhaseTime(FramePhase phase, double seconds);

private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* component);
    // Records that a component heard OnEnable (on) or OnDisable, and keeps the active updaters with it.
    void NoteActive(Component* component, bool on);
    void AwakeComponent(Component* component);
    void RunStarts();
    void RunUpdates(float dt);
    void RunRoutines();
    void RunAnimation(float dt);
    void DestroyNow(GameObject* object);
    void DoLoadScene(const std::string& name);

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        Routine::Handle handle;
    };

    std::vector<std::unique_ptr<GameObject>> _objects;
    // Weak entries throughout: a component or object may be released while still listed here.
    std::vector<Ref<Component>> _components;  // creation order; dead entries pruned at flush
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _buildQueue;
    int _buildDepth = 0;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutine = 1;
    std::vector<Ref<AnimationPlayer>> _players;
    std::vector<Ref<Animator>> _animators;
    std::map<std::string, std::function<void(Scene&)>> _sceneBuilders;
    std::string _activeScene;
    std::string _pendingScene;
    std::function<void(Scene&)> _renderHook;
    unsigned long long _nextCreationIndex = 1;
    float _deltaTime = 0.0f;
    double _time = 0.0;
    long long _frame = 0;
    Scene* _previousCurrent = nullptr;
    Profile _profile;
    Motion _motion = Motion::None, _lastMotion = Motion::None;
    // FindComponents' lists by class number, kept up to date as components come and go. A list that
    // was handed out is copied before it changes and the old one lives on until the frame ends, so a
    // caller may walk it while components come or go.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        virtual bool Accepts(Component* c) const = 0;
        virtual void Add(Component* c) = 0;
        virtual void Remove(Component* c) = 0;
        virtual std::unique_ptr<TypeListBase> Clone() const = 0;
        bool lent = false;
    };
    template <class T>
    struct TypeList : TypeListBase {
        std::vector<T*> items;
        bool Accepts(Component* c) const override { return ComponentAs<T>(c) != nullptr; }
        void Add(Component* c) override { items.push_back(ComponentAs<T>(c)); }
        void Remove(Component* c) override {
            T* t = ComponentAs<T>(c);
            for (size_t i = items.size(); i-- > 0;)
                if (items[i] == t) {
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
        std::unique_ptr<TypeListBase> Clone() const override { return std::make_unique<TypeList>(*this); }
    };
    template <class T>
    TypeListBase& MakeTypeList() const;
    // Adds a component to (or takes it from) every type list its class belongs to.
    void ListComponent(Component* c, bool add);
    TypeListBase& Writable(size_t slot);
    unsigned long long _componentGeneration = 1;
    int _walking = 0;
    mutable std::vector<std::unique_ptr<TypeListBase>> _typeLists;
    mutable std::vector<std::unique_ptr<TypeListBase>> _retiredTypeLists;
    // For each component class: the type list slots it belongs to (forgotten when a list is added).
    mutable std::vector<std::vector<int>> _listsOfClass;
    mutable std::vector<bool> _listsOfClassKnown;
    // Components that may do something in Update, in creation order; see Component::Update. Those
    // of them that are active, also in creation order; every switch on or off counts in _activeEpoch.
    std::vector<Ref<Component>> _updaters;
    std::vector<Component*> _activeUpdaters;
    unsigned long long _activeEpoch = 0;
    std::vector<Ref<Component>> _startScratch;
    // What the last walk of the waiting starts saw: how many still wait, and the switches until then.
    size_t _startsWaiting = 0;
    unsigned long long _startsEpoch = 0, _enabledChanges = 0;
    bool _pruneComponents = false;  // a component died since _components was last pruned
};

template <class T>
T* Scene::FindComponent() const {
    const std::vector<T*>& all = FindComponents<T>();
    return all.empty() ? nullptr : all.front();
}

template <class T>
Scene::TypeListBase& Scene::MakeTypeList() const {
    auto fresh = std::make_unique<TypeList<T>>();
    for (const auto& ref : _components)
        if (Component* c = ref.Get())
            if (T* t = ComponentAs<T>(c)) fresh->items.push_back(t);
    const size_t slot = static_cast<size_t>(ComponentTypeId<T>());
    _typeLists[slot] = std::move(fresh);
    // Every class's membership now has one list more to consider.
    _listsOfClassKnown.assign(_listsOfClassKnown.size(), false);
    return *_typeLists[slot];
}

template <class T>
const std::vector<T*>& Scene::FindComponents() const {
    const size_t slot = static_cast<size_t>(ComponentTypeId<T>());
    if (slot >= _typeLists.size()) _typeLists.resize(slot + 1);
    TypeListBase& list = _typeLists[slot] ? *_typeLists[slot] : MakeTypeList<T>();
    list.lent = true;
    return static_cast<const TypeList<T>&>(list).items;
}

}  // namespace hr
