// The frame loop's phases, object ownership, routines and end-of-frame destruction.
#include "platform/Scene.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"

namespace hr {
namespace {
// Runs a scene frame by frame and owns its objects, components and routines. Frame advances the
// clock, then goes through starts, updates, routines, animation, destruction with any scene
// change, and rendering. New components are registered, woken at once or when the outermost build
// ends, and started in a later start phase. Destroy calls only queue their target; FlushDestroyed
// runs the callbacks and frees the memory. The current-scene pointer ties the routine waits to a
// clock, so Frame and StartRoutine set it while they run.
Scene* gCurrent = nullptr;
}

// The waits read the current scene's clock, so a routine has to be resumed with its own scene as
// the current one. Without a scene the time is 0.
double RoutineClock::Now() {
    return gCurrent ? gCurrent->Time() : 0.0;
}
long long RoutineClock::Frame() {
    return gCurrent ? gCurrent->FrameCount() : 0;
}

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Start:
            return "start";
        case FramePhase::Update:
            return "update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::Animation:
            return "animation";
        case FramePhase::Destroy:
            return "destroy";
        case FramePhase::Render:
            return "render";
        default:
            return "?";
    }
}

// Remembers the scene that was current before, so that the destructor can hand the role back.
Scene::Scene() : _previousCurrent(gCurrent) {
    gCurrent = this;
}

Scene::~Scene() {
    // Tear down without lifecycle calls into half-destroyed neighbours: OnDestroy runs for all first.
    for (auto& entry : _routines)
        if (entry.handle) entry.handle.destroy();
    // Routines went first: their frames may hold locals that refer to components, which still
    // exist at this point.
    _routines.clear();
    for (auto& ref : _components)
        if (Component* c = ref.Get(); c && c->_awoken) c->OnDestroy();
    for (auto& o : _objects) {
        // Everything is marked dead before any memory is freed, so a Ref followed from a
        // destructor reads as none instead of pointing at a freed neighbour.
        for (auto& c : o->_components) c->MarkDead();
        o->MarkDead();
    }
    _objects.clear();
    GameObject::HierarchyChanged();
    // A scene that is not the current one leaves the pointer alone.
    if (gCurrent == this) gCurrent = _previousCurrent;
}

Scene* Scene::Current() {
    return gCurrent;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    _objects.push_back(std::make_unique<GameObject>(this, name));
    GameObject* o = _objects.back().get();
    if (parent) o->SetParent(parent);
    return o;
}

// Builds nest. While the depth is above 0, new components queue up instead of waking, so Awake can
// find the whole finished structure.
void Scene::BeginBuild() {
    ++_buildDepth;
}

void Scene::EndBuild() {
    if (_buildDepth == 0) return;
    // Only the outermost end wakes the queue. The depth is 0 by then, so a build inside an Awake
    // drains the same queue from its front; the _awoken check in AwakeComponent keeps anything
    // from waking twice.
    if (--_buildDepth > 0) return;
    // Awake may build more; the queue grows while we walk it by index.
    for (size_t i = 0; i < _buildQueue.size(); ++i)
        if (Component* c = _buildQueue[i].Get()) AwakeComponent(c);
    _buildQueue.clear();
}

// Builds a copy from the template and places it before EndBuild, so the Awake calls already see
// its parent, position and rotation. Returns null if the template made nothing.
GameObject* Scene::Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = tmpl(*this);
    } catch (...) {
        // Closes the build on failure too; otherwise the depth would stay raised and no later
        // component would wake.
        EndBuild();
        throw;
    }
    if (root) {
        if (parent) root->SetParent(parent);
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    EndBuild();
    return root;
}

// Creation indexes only grow, and _updaters is appended to in the same order, which the update
// walk relies on. Outside a build, Awake runs before this call returns.
void Scene::RegisterComponent(Component* component) {
    component->_creationIndex = _nextCreationIndex++;
    _components.emplace_back(component);
    _updaters.emplace_back(component);
    ++_componentGeneration;
    ListComponent(component, true);
    if (_buildDepth > 0)
        _buildQueue.emplace_back(component);
    else
        AwakeComponent(component);
}

// Copy on write for the per-type lists. A list marked as lent may be in the middle of a walk, so a
// clone takes its place and receives the change, while the old one is kept unchanged until the end
// of the frame.
Scene::TypeListBase& Scene::Writable(size_t slot) {
    std::unique_ptr<TypeListBase>& list = _typeLists[slot];
    if (list->lent) {
        std::unique_ptr<TypeListBase> copy = list->Clone();
        copy->lent = false;
        _retiredTypeLists.push_back(std::exchange(list, std::move(copy)));
    }
    return *list;
}

// Adds a component to the type lists that accept it, or removes it from them. A negative type id
// means it is in none.
void Scene::ListComponent(Component* c, bool add) {
    if (c->_typeId < 0) return;
    const size_t cls = static_cast<size_t>(c->_typeId);
    if (cls >= _listsOfClass.size()) {
        _listsOfClass.resize(cls + 1);
        _listsOfClassKnown.resize(cls + 1, false);
    }
    std::vector<int>& slots = _listsOfClass[cls];
    // The lists are asked once per class and the matching slots remembered, so further components
    // of that class skip the scan.
    if (!_listsOfClassKnown[cls]) {
        slots.clear();
        for (size_t slot = 0; slot < _typeLists.size(); ++slot)
            if (_typeLists[slot] && _typeLists[slot]->Accepts(c)) slots.push_back(static_cast<int>(slot));
        _listsOfClassKnown[cls] = true;
    }
    for (int slot : slots) {
        TypeListBase& list = Writable(static_cast<size_t>(slot));
        if (add)
            list.Add(c);
        else
            list.Remove(c);
    }
}

// Records whether the component counts as active and keeps _activeUpdaters sorted by creation
// index without duplicates: with 3, 7 and 9 listed, 8 goes in before 9. The epoch moves only when
// the list really changes, which tells a running update walk that its position no longer holds.
void Scene::NoteActive(Component* c, bool on) {
    c->_activeNotified = on;
    auto byCreation = [](const Component* a, unsigned long long index) { return a->_creationIndex < index; };
    auto at = std::lower_bound(_activeUpdaters.begin(), _activeUpdaters.end(), c->_creationIndex, byCreation);
    const bool listed = at != _activeUpdaters.end() && *at == c;
    if (on && !listed && !c->_skipsUpdate) {
        _activeUpdaters.insert(at, c);
        ++_activeEpoch;
    } else if (!on && listed) {
        _activeUpdaters.erase(at);  // also one that stopped updating, before it goes
        ++_activeEpoch;
    }
}

// Wakes a component once. Overrides go in before Awake so that it reads the final values, and the
// flag is set first so that a nested call returns at once.
void Scene::AwakeComponent(Component* c) {
    if (c->_awoken) return;
    EditorValues::Instance().ApplyOverrides(c);
    c->_awoken = true;
    c->Awake();
    _pendingStart.emplace_back(c);
    // Awake may have switched the component off, asked for its destruction or already caused the
    // active notice, so all of this is checked again before OnEnable.
    if (c->IsAlive() && !c->_destroyRequested && c->IsActiveAndEnabled() && !c->_activeNotified) {
        NoteActive(c, true);
        c->OnEnable();
    }
}

// Only queues the object; it stays in memory until the next flush. A second request, a null or a
// dead object is ignored.
void Scene::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->_destroyRequested) return;
    object->_destroyRequested = true;
    GameObject::HierarchyChanged();  // the GUI's draw order skips it from now on
    _destroyObjects.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyRequested) return;
    component->_destroyRequested = true;
    _destroyComponents.emplace_back(component);
}

// Carries out the queued destruction in passes. Each pass takes the queues away first, so requests
// made by a callback land in the emptied ones and are handled by the next pass.
void Scene::FlushDestroyed() {
    // OnDestroy may request more destruction; repeat until nothing is pending.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Components go now: what caches by generation (the GUI order, the colliders) looks again.
        ++_componentGeneration;
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            // OnDisable goes only to a component that was told it was active, and comes before
            // OnDestroy.
            if (c->_activeNotified) {
                NoteActive(c, false);
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            StopRoutines(c);
            ListComponent(c, false);
            _pruneComponents = true;
            // Marked dead and taken off the type lists before the owner's erase below frees it, so
            // neither a Ref nor a list leads to freed memory.
            c->MarkDead();
            GameObject* owner = c->_gameObject;
            auto& list = owner->_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(o);
        // Release memory of dead objects (children were marked by DestroyNow).
        _objects.erase(
            std::remove_if(_objects.begin(), _objects.end(), [](auto& p) { return !p->IsAlive(); }),
            _objects.end());
    }
    // While updates are being walked the flag stays set, so a later flush removes the dead
    // entries.
    if (_walking > 0 || !_pruneComponents) return;  // RunUpdates prunes no list it walks
    _pruneComponents = false;
    size_t before = _components.size();
    _components.erase(std::remove_if(_components.begin(), _components.end(), [](auto& r) { return !r; }),
                      _components.end());
    if (_components.size() != before) ++_componentGeneration;
}

// Tears down a whole subtree but frees nothing; FlushDestroyed releases the objects afterwards.
// With a parent P and children A and B, the order is A, B, P.
void Scene::DestroyNow(GameObject* object) {
    // Children first, then the object's own components.
    std::vector<GameObject*> children = object->_children;
    // Walks a copy, because each child erases itself from this object's list of children.
    for (GameObject* child : children)
        if (child->IsAlive()) DestroyNow(child);
    for (auto& c : object->_components) {
        if (!c->IsAlive()) continue;
        if (c->_activeNotified) {
            NoteActive(c.get(), false);
            c->OnDisable();
        }
        if (c->_awoken) c->OnDestroy();
        StopRoutines(c.get());
    }
    // Marked in a second loop, so that during the callbacks above the components of this object
    // can still reach each other through a Ref.
    for (auto& c : object->_components)
        if (c->IsAlive()) {
            ListComponent(c.get(), false);
            _pruneComponents = true;
            c->MarkDead();
        }
    if (object->_parent) {
        auto& siblings = object->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->_parent = nullptr;
    }
    // Cuts loose any child still listed, so none keeps a pointer to a parent about to be freed.
    for (GameObject* child : object->_children) child->_parent = nullptr;
    object->_children.clear();
    GameObject::HierarchyChanged();
    object->MarkDead();
}

// A linear search in creation order: of several objects with one name the oldest wins. Inactive
// objects are found too, those waiting for destruction are not.
GameObject* Scene::FindObject(const std::string& name) const {
    for (auto& o : _objects)
        if (o->IsAlive() && !o->_destroyRequested && o->_name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (o->IsAlive() && !o->_parent) roots.push_back(o.get());
    return roots;
}

void Scene::AddPhaseTime(FramePhase phase, double seconds) {
    int i = static_cast<int>(phase);
    _profile.last[i] = seconds;
    _profile.total[i] += seconds;
}

// Runs one frame. Time and frame count move first, so every phase sees the new values, and
// rendering comes last, after the destroyed objects are gone.
void Scene::Frame(float dt) {
    using Clock = std::chrono::steady_clock;
    Scene* previous = gCurrent;
    gCurrent = this;
    _deltaTime = dt;
    _time += dt;
    ++_frame;
    auto timed = [this](FramePhase phase, auto&& fn) {
        auto t0 = Clock::now();
        fn();
        AddPhaseTime(phase, std::chrono::duration<double>(Clock::now() - t0).count());
    };
    timed(FramePhase::Start, [&] { RunStarts(); });
    timed(FramePhase::Update, [&] { RunUpdates(dt); });
    timed(FramePhase::Routines, [&] { RunRoutines(); });
    timed(FramePhase::Animation, [&] { RunAnimation(dt); });
    timed(FramePhase::Destroy, [&] {
        FlushDestroyed();
        if (!_pendingScene.empty()) {
            // The name is cleared before the load, so a builder that asks for another scene has it
            // loaded in the next frame.
            std::string name = std::exchange(_pendingScene, {});
            DoLoadScene(name);
        }
    });
    // Requests made by the phases so far move to _lastMotion, and those made while rendering
    // collect in _motion. NextFrameNeed looks at both, so neither is lost.
    _lastMotion = std::exchange(_motion, Motion::None);
    if (_renderHook) timed(FramePhase::Render, [&] { _renderHook(*this); });
    ++_profile.frames;
    // Lists lent out during this frame end here: replaced ones are freed and the rest may be
    // changed in place again. A caller must not keep one into the next frame.
    _retiredTypeLists.clear();
    for (auto& list : _typeLists)
        if (list) list->lent = false;
    gCurrent = previous ? previous : this;
}

namespace {
// Slack for the rounding that piles up when frame times are added: a wait until 1.0 counts as over
// at 0.99999995.
constexpr double kRoutineEpsilon = 1e-7;
}

// Tells how urgently another frame is needed. Waiting scene changes, destruction, startable
// components and due routines ask for full activity; a component that is still inactive does not.
// Taking the larger value relies on the Motion values being ordered by need.
Scene::Motion Scene::NextFrameNeed() const {
    Motion need = std::max(_motion, _lastMotion);
    if (need == Motion::Active) return need;
    if (!_pendingScene.empty() || !_destroyObjects.empty() || !_destroyComponents.empty())
        return Motion::Active;
    for (const auto& ref : _pendingStart)
        if (const Component* c = ref.Get(); c && !c->_started && c->IsActiveAndEnabled())
            return Motion::Active;
    for (const auto& entry : _routines)
        if (entry.handle && (!entry.ownerToken || entry.ownerToken->alive) &&
            _time + kRoutineEpsilon >= entry.handle.promise().resumeAt)
            return Motion::Active;
    return need;
}

// Gives the scene time, not a delay, at which the earliest waiting routine may go on. It can lie
// in the past, and is infinity when no routine waits.
double Scene::NextTimedWake() const {
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& entry : _routines)
        if (entry.handle && (!entry.ownerToken || entry.ownerToken->alive))
            wake = std::min(wake, entry.handle.promise().resumeAt);
    return wake;
}

// Calls Start once on each waiting component that is active, and keeps the inactive ones in their
// order.
void Scene::RunStarts() {
    // No component added and none switched since the last walk: those waiting still wait.
    const unsigned long long epoch = GameObject::HierarchyGeneration() + _enabledChanges;
    if (_pendingStart.size() == _startsWaiting && epoch == _startsEpoch) return;
    // Taken before any Start runs, so a switch made by one of them shows as a new epoch and the
    // next frame walks again.
    _startsEpoch = epoch;
    // Components that are not yet active wait for a later frame, after them those a Start added.
    // The two lists trade places so that a frame allocates nothing.
    std::swap(_pendingStart, _startScratch);
    std::vector<Ref<Component>>& pending = _startScratch;
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i].Get();
        if (!c || c->_destroyRequested || c->_started) continue;
        if (!c->IsActiveAndEnabled()) {
            // Moves a waiting entry into the gap left by the started ones. If A and C start while
            // B is inactive, B ends in slot 0; a D added by C's Start then follows it, and the
            // size of 2 against 1 waiting forces a walk next frame.
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
            continue;
        }
        c->_started = true;
        c->Start();
    }
    pending.resize(kept);
    _startsWaiting = kept;
    for (auto& ref : _pendingStart) pending.push_back(std::move(ref));
    _pendingStart.clear();
    std::swap(_pendingStart, _startScratch);
}

// Updates the started, active components in creation order.
void Scene::RunUpdates(float dt) {
    // Components added during the walk wait for the next frame; the lists are not pruned meanwhile.
    // The walk goes through the active updaters only; once an Update switches any component on or
    // off, it goes on through every updater after the last one visited, as the switch may have
    // woken one further on.
    bool prune = false;
    {
        // Lowers the depth when the scope is left, also by an exception from an Update, so pruning
        // is not blocked for good.
        struct Walk {
            int& depth;
            explicit Walk(int& d) : depth(d) { ++depth; }
            ~Walk() { --depth; }
        } walk(_walking);
        auto visit = [&](Component* c) {
            if (c->_skipsUpdate) {
                prune = true;
                return;
            }
            if (c->_destroyRequested || !c->_started) return;
            if (c->_gameObject->_destroyRequested || !c->IsActiveAndEnabled()) return;
            c->Update(dt);
        };
        const size_t count = _updaters.size();
        const unsigned long long epoch = _activeEpoch;
        unsigned long long last = 0;
        // Stops as soon as the epoch moves: the list holds plain pointers, and its positions have
        // shifted by then.
        for (size_t i = 0; i < _activeUpdaters.size() && _activeEpoch == epoch; ++i) {
            Component* c = _activeUpdaters[i];
            last = c->_creationIndex;
            visit(c);
        }
        if (_activeEpoch != epoch) {
            // Carries on in the full list. With 2, 5 and 9 active, an Update of 5 that enables 7
            // ends the first loop with last = 5, and this one visits 7 and 9. The count taken
            // earlier leaves out components added meanwhile.
            for (size_t i = 0; i < count; ++i) {
                Component* c = _updaters[i].Get();
                if (c && c->_creationIndex > last) visit(c);
            }
        }
    }
    // Only the outermost walk prunes, as an outer one would still be using the lists.
    if (prune && _walking == 0) {
        _updaters.erase(std::remove_if(_updaters.begin(), _updaters.end(),
                                       [](const Ref<Component>& r) { return !r || r.Get()->_skipsUpdate; }),
                        _updaters.end());
        _activeUpdaters.erase(std::remove_if(_activeUpdaters.begin(), _activeUpdaters.end(),
                                             [](const Component* c) { return c->_skipsUpdate; }),
                              _activeUpdaters.end());
    }
}

// Takes over the coroutine and runs it to its first wait before it is listed, so StopRoutines
// cannot reach it during that first stretch. An empty routine gives id 0.
RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = _nextRoutine++;
    Scene* previous = gCurrent;
    gCurrent = this;
    h.resume();  // run to the first wait, as a routine started by a component does
    gCurrent = previous ? previous : this;
    if (h.promise().error) {
        // Copied out first, since the promise that holds the error is freed with the coroutine.
        auto error = h.promise().error;
        h.destroy();
        std::rethrow_exception(error);
    }
    if (h.done()) {
        // Finished without waiting: the id is still valid to pass to StopRoutine, which then finds
        // nothing.
        h.destroy();
        return id;
    }
    _routines.push_back({id, owner, owner ? owner->Token() : nullptr, h});
    return id;
}

// Frees the coroutine but leaves its emptied entry in place, because RunRoutines walks by index;
// that phase removes empty entries at its end.
void Scene::StopRoutine(RoutineId id) {
    for (auto& entry : _routines)
        if (entry.id == id && entry.handle) {
            entry.handle.destroy();
            entry.handle = {};
        }
}

void Scene::StopRoutines(const Component* owner) {
    for (auto& entry : _routines)
        if (entry.owner == owner && entry.handle) {
            entry.handle.destroy();
            entry.handle = {};
        }
}

// Without an owner it counts all running routines. Those whose owner has died are left out even
// before they are cleaned up.
int Scene::RunningRoutineCount(const Component* owner) const {
    int n = 0;
    for (auto& entry : _routines)
        if (entry.handle && (!owner || entry.owner == owner) &&
            (!entry.ownerToken || entry.ownerToken->alive))
            ++n;
    return n;
}

void Scene::RunRoutines() {
    // Routines started during this phase wait for the next frame: walk only those present now.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine may start others and the growing list would move its
        // entries.
        RoutineEntry entry = _routines[i];
        if (!entry.handle) continue;
        if (entry.ownerToken && !entry.ownerToken->alive) {
            entry.handle.destroy();
            _routines[i].handle = {};
            continue;
        }
        auto& promise = entry.handle.promise();
        // Both limits must be met. A one-second wait begun in frame 10 at 2.0 needs frame 11 and
        // time 3.0; a wait of 0 seconds still takes until the next frame.
        if (_frame < promise.resumeFrame || _time + kRoutineEpsilon < promise.resumeAt) continue;
        entry.handle.resume();
        // The routine may have stopped itself (or its owner's routines) while running.
        if (!_routines[i].handle) continue;
        if (promise.error) {
            auto error = promise.error;
            entry.handle.destroy();
            _routines[i].handle = {};
            std::rethrow_exception(error);
        }
        if (entry.handle.done()) {
            entry.handle.destroy();
            _routines[i].handle = {};
        }
    }
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](auto& e) { return !e.handle; }),
                    _routines.end());
}

void Scene::RegisterPlayer(AnimationPlayer* player) {
    _players.emplace_back(player);
}
void Scene::RegisterAnimator(Animator* animator) {
    _animators.emplace_back(animator);
}

// Drops the entries of destroyed players and animators, then advances the active ones and reports
// how much motion they cause.
void Scene::RunAnimation(float dt) {
    _players.erase(std::remove_if(_players.begin(), _players.end(), [](auto& r) { return !r; }),
                   _players.end());
    _animators.erase(std::remove_if(_animators.begin(), _animators.end(), [](auto& r) { return !r; }),
                     _animators.end());
    // Players and animators registered during the walk join next frame.
    const size_t playerCount = _players.size();
    for (size_t i = 0; i < playerCount; ++i)
        if (AnimationPlayer* p = _players[i].Get(); p && p->IsActiveAndEnabled()) {
            p->Advance(dt);
            // A looping clip is decoration that can be drawn at a lower rate; any other clip is not.
            if (const AnimationClip* clip = p->CurrentClip())
                RequestFrame(clip->loop ? Motion::Idle : Motion::Active);
        }
    const size_t animatorCount = _animators.size();
    for (size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = _animators[i].Get(); a && a->IsActiveAndEnabled()) {
            // An animator asks for full activity only when its count of state changes moved during
            // this step.
            const unsigned before = a->StateChanges();
            a->Advance(dt);
            if (a->StateChanges() != before) RequestFrame(Motion::Active);
        }
}

void Scene::BroadcastApplicationPause(bool paused) {
    // Walks a copy, since a handler may add components and make the original list move. Components
    // destroyed meanwhile read as none.
    auto live = _components;
    for (auto& ref : live)
        if (Component* c = ref.Get(); c && c->_awoken) c->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
    auto live = _components;
    for (auto& ref : live)
        if (Component* c = ref.Get(); c && c->_awoken) c->OnApplicationQuit();
}

// Registering a name again replaces its builder.
void Scene::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
    _sceneBuilders[name] = std::move(builder);
}

// Only notes the name; the change happens in the destroy phase of a frame, after the pending
// destruction. The last request before that wins, and an unknown name leaves an earlier request
// standing.
void Scene::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    _pendingScene = name;
}

// Switches before it returns: objects not kept on load are freed by then, so the caller must not
// use pointers to them afterwards.
void Scene::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return;
    }
    DoLoadScene(name);
}

// Replaces the scene's contents. Asking for the roots is enough, as their children go with them.
// Callers check the name first, because the lookup below would create an empty builder for an
// unknown one.
void Scene::DoLoadScene(const std::string& name) {
    for (GameObject* root : Roots())
        if (!root->KeptOnLoad()) Destroy(root);
    // The old objects finish their OnDestroy calls before the builder runs, so the two scenes do
    // not overlap.
    FlushDestroyed();
    // Set before the build, so the Awake calls of the new objects already see the new scene's
    // name.
    _activeScene = name;
    BeginBuild();
    _sceneBuilders[name](*this);
    EndBuild();
}

}  // namespace hr
