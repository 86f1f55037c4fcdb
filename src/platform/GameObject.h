// Scene objects: a name, an active flag, a place in the hierarchy, a local transform and owned components.
// Objects are owned by their Scene; create them through Scene::CreateObject or Scene::Instantiate.
#pragma once
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComponentType.h"
#include "platform/Ref.h"

namespace hr {

class Component;
class GameObject;
class Scene;

// One field of an object's local transform: reads as its value; writing a different value tells the
// object, so its matrices (and those of everything below it) are worked out again only then.
template <class V>
class LocalField {
public:
    LocalField(GameObject* owner, const V& value) : _owner(owner), _value(value) {}
    LocalField(const LocalField&) = delete;
    LocalField& operator=(const LocalField& other) { return *this = other._value; }
    LocalField& operator=(const V& value);
    LocalField& operator+=(const V& d) { return *this = _value + d; }
    LocalField& operator-=(const V& d) { return *this = _value - d; }
    operator const V&() const { return _value; }
    const V& Get() const { return _value; }
    friend bool operator==(const LocalField& a, const V& b) { return a._value == b; }
    friend bool operator!=(const LocalField& a, const V& b) { return a._value != b; }

private:
    GameObject* _owner;
    V _value;
};

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    // Activity: the own flag, and whether the object and all its ancestors are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. SetParent keeps the local transform unless worldPositionStays is set.
    GameObject* GetParent() const { return _parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    const std::vector<GameObject*>& GetChildren() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* GetChild(int index) const;
    // Direct child by name, or a path "a/b/c" below this object; none when missing.
    GameObject* Find(const std::string& path) const;

    // Local transform.
    LocalField<glm::vec3> localPosition{this, glm::vec3(0.0f)};
    LocalField<glm::quat> localRotation{this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    LocalField<glm::vec3> localScale{this, glm::vec3(1.0f)};

    // World transform, composed through the parents. Both are cached and recomputed only after the
    // local transform (or a parent's, or the parent itself) changed.
    glm::mat4 LocalMatrix() const { return Local().local; }
    glm::mat4 WorldMatrix() const { return Transform().world; }
    // Changes whenever the world matrix does; lets a caller keep what it derived from it.
    unsigned WorldVersion() const { return Transform().version; }
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    // Euler angles in degrees (pitch x, yaw y, roll z), each read back in [0, 360).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Turns the object so its forward axis (+z) points at target, with up as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Components. AddComponent awakens the new component at once unless a template is being built,
    // in which case the whole template is awakened together when it is done.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDestroyRequested() const { return _destroyRequested; }
    // Objects marked so survive Scene::LoadScene.
    void DontDestroyOnLoad() { _keepOnLoad = true; }
    bool KeptOnLoad() const;

    // Any change of activity or parents anywhere; caches of what the hierarchy shows check against it.
    static void HierarchyChanged();
    static unsigned long long HierarchyGeneration();

private:
    friend class Scene;
    template <class V>
    friend class LocalField;
    struct TransformCache {
        glm::mat4 local{1.0f}, world{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation, composed as GetRotation says
        unsigned version = 0;                        // bumped whenever `world` is recomputed
        // Below an object whose world matrix and rotation are both stale, every one is, so marking
        // can stop there.
        bool localValid = false, worldValid = false, rotationValid = false;
    };
    const TransformCache& Local() const;
    const TransformCache& Transform() const;
    void LocalChanged();
    void WorldChanged();
    void AttachComponent(std::unique_ptr<Component> component, int typeId);
    // Works out the activity of the object and, where it changed, of its descendants; true if it changed.
    bool RefreshActivity();
    void NotifyActivityChanged();
    mutable TransformCache _transform;
    // Kept up to date by SetActive and SetParent, so reading it walks no parents.
    bool _activeInHierarchy = true;

    Scene* _scene;
    std::string _name;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    bool _keepOnLoad = false;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned), ComponentTypeId<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : _children)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class V>
LocalField<V>& LocalField<V>::operator=(const V& value) {
    // Bitwise, so writing the same value every frame leaves the matrices alone.
    if (std::memcmp(&_value, &value, sizeof value) != 0) {
        _value = value;
        _owner->LocalChanged();
    }
    return *this;
}

}  // namespace hr
