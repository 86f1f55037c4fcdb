// Component base and its lifecycle contract.
//
// Lifecycle, in the order the engine calls it:
//  - Awake(): once, when the component is created. Components added by a template are all awakened
//    after the whole template has been built, in the order they were added, so a component can look up
//    its companions (on its object, parent or children) in Awake.
//  - OnEnable()/OnDisable(): when the component becomes active (its object active in the hierarchy and
//    the component enabled) or stops being so. The first OnEnable follows Awake.
//  - Start(): once, before the component's first Update, at the start of the next frame's update phase,
//    so every object made in the frame that created it exists by then.
//  - Update(dt): every frame while active, components in creation order. Objects added or destroyed
//    during the walk take effect after it.
//  - OnApplicationPause(paused), OnApplicationQuit(): app notifications, to every live component.
//  - OnAnimationEvent(name): a clip event raised by the animation player on the same object.
//  - OnDestroy(): at the end of the frame in which Destroy was requested, before memory is released.
//    Routines owned by the component stop then.
#pragma once
#include <string>
#include <vector>

#include "platform/ComponentType.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace hr {

class GameObject;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void Start() {}
    // The base does nothing and marks the component, so the scene stops calling it every frame.
    virtual void Update(float /*dt*/) { _skipsUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    virtual void OnAnimationEvent(const std::string& /*name*/) {}

    GameObject* gameObject() const { return _gameObject; }
    Scene& scene() const;

    // The per-frame switch: a disabled component gets no Update (and OnDisable when it turns off).
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Destruction requested for the component or its object (it goes at the end of the frame).
    bool IsDestroyRequested() const;
    // Active = enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Companion lookup: on the own object, the object and its ancestors, the object and its descendants.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines owned by this component; they stop when it is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    friend int component_type::TypeIdOf(const Component*);
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _activeNotified = false;  // whether OnEnable was the last of OnEnable/OnDisable delivered
    bool _destroyRequested = false;
    bool _skipsUpdate = false;
    unsigned long long _creationIndex = 0;
    int _typeId = -1;  // see ComponentType.h
};

}  // namespace hr

#include "platform/GameObject.h"

namespace hr {
inline int component_type::TypeIdOf(const Component* component) {
    return component->_typeId;
}
inline bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace hr
