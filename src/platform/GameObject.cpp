// Scene objects: hierarchy, activity and transforms.
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Scene.h"

namespace hr {

namespace {
// Starts at 1, so a cache that begins with a stored generation of 0 counts as stale on its first
// check.
unsigned long long gHierarchyGeneration = 1;
}

GameObject::GameObject(Scene* scene, std::string name) : _scene(scene), _name(std::move(name)) {}

void GameObject::HierarchyChanged() {
    ++gHierarchyGeneration;
}

unsigned long long GameObject::HierarchyGeneration() {
    return gHierarchyGeneration;
}

// Defaulted here because destroying the owned components needs the full Component type, which the
// header only forward-declares.
GameObject::~GameObject() = default;

// Relies on the parent's flag being current, so updates run from the top down. An unchanged result
// ends the descent: a child switched off itself stays inactive when its parent wakes, and nothing
// below it can differ. Only flags are written here; handlers run later, once the whole subtree
// agrees.
bool GameObject::RefreshActivity() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return false;
    _activeInHierarchy = now;
    for (GameObject* child : _children) child->RefreshActivity();
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    HierarchyChanged();
    // Under an inactive parent nothing below changes, so no component hears of it.
    if (RefreshActivity()) NotifyActivityChanged();
}

void GameObject::NotifyActivityChanged() {
    // Copy both lists: handlers may add components or children.
    std::vector<Component*> components;
    // These are raw pointers: the copy survives growth of the list, but not the deletion of a
    // component while handlers run.
    for (auto& c : _components) components.push_back(c.get());
    for (Component* c : components) {
        if (!c->_awoken || c->_destroyRequested) continue;
        // Asked inside the loop, so a change made by an earlier component's handler is taken into
        // account.
        bool nowActive = c->IsActiveAndEnabled();
        if (nowActive && !c->_activeNotified) {
            _scene->NoteActive(c, true);
            c->OnEnable();
        } else if (!nowActive && c->_activeNotified) {
            _scene->NoteActive(c, false);
            c->OnDisable();
        }
    }
    std::vector<GameObject*> children = _children;
    for (GameObject* child : children)
        if (child->IsAlive()) child->NotifyActivityChanged();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Refuse a cycle; without children only the object itself could close one.
    if (parent == this) return;
    if (!_children.empty())
        for (GameObject* p = parent; p; p = p->_parent)
            if (p == this) return;
    // The world pose is only needed to keep it; working it out walks every parent.
    glm::vec3 worldPos(0.0f);
    glm::quat worldRot(1.0f, 0.0f, 0.0f, 0.0f);
    if (worldPositionStays) {
        // Must be read before _parent changes, while the pose still comes from the old parent.
        worldPos = GetPosition();
        worldRot = GetRotation();
    }
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    HierarchyChanged();
    // The local matrix stays valid, as it does not depend on the parent; only world values go
    // stale, here and below.
    WorldChanged();
    if (parent) parent->_children.push_back(this);
    const bool activityChanged = RefreshActivity();
    if (worldPositionStays) {
        // Solved against the new parent. Only position and rotation are kept: localScale is
        // untouched, so the world size can change under a scaled parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Comes last, so handlers see the final parent, pose and activity flags.
    if (activityChanged) NotifyActivityChanged();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
    return _children[index];
}

// Takes one path part per round: "a/b" looks for "a" here, then for "b" below it. The first child
// with a matching name wins without backtracking, so a second "a" that holds the "b" is not tried.
// Inactive children are found too.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (GameObject* child : node->_children)
            if (child->_name == part && !child->_destroyRequested) {
                next = child;
                break;
            }
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

// Scale applies first, then rotation, then translation: with scale 2, a quarter turn about z and
// position (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and finally (5,2,0).
const GameObject::TransformCache& GameObject::Local() const {
    TransformCache& t = _transform;
    if (t.localValid) return t;
    t.local =
        glm::scale(glm::translate(glm::mat4(1.0f), localPosition.Get()) * glm::mat4_cast(localRotation.Get()),
                   localScale.Get());
    t.localValid = true;
    return t;
}

const GameObject::TransformCache& GameObject::Transform() const {
    TransformCache& t = _transform;
    if (t.worldValid) return t;
    const glm::mat4& local = Local().local;
    t.world = _parent ? _parent->Transform().world * local : local;
    t.worldValid = true;
    // Counts recomputations, not writes: several changes between two reads raise it once.
    ++t.version;
    return t;
}

void GameObject::LocalChanged() {
    _transform.localValid = false;
    WorldChanged();
}

void GameObject::WorldChanged() {
    // Reading a world value first validates the same value in every ancestor, so if both are stale
    // here, both are stale below. Both flags must be tested, since the matrix and the rotation are
    // cached independently.
    if (!_transform.worldValid && !_transform.rotationValid) return;
    _transform.worldValid = _transform.rotationValid = false;
    for (GameObject* child : _children) child->WorldChanged();
}

glm::vec3 GameObject::GetPosition() const {
    return glm::vec3(WorldMatrix()[3]);
}

void GameObject::SetPosition(const glm::vec3& world) {
    if (!_parent) {
        localPosition = world;
        return;
    }
    // With the parent at (10,0,0) and scale 2, world (14,0,0) becomes local (2,0,0). The parent's
    // matrix must be invertible, so no zero scale above this object.
    localPosition = glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(world, 1.0f));
}

// Multiplies rotations up the chain instead of extracting one from the world matrix, so parent
// scale cannot distort it.
glm::quat GameObject::GetRotation() const {
    TransformCache& t = _transform;
    if (!t.rotationValid) {
        t.rotation = _parent ? _parent->GetRotation() * localRotation.Get() : localRotation.Get();
        t.rotationValid = true;
    }
    return t.rotation;
}

void GameObject::SetRotation(const glm::quat& world) {
    localRotation = _parent ? glm::inverse(_parent->GetRotation()) * world : world;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -90 becomes 270, while 725 is already 5.
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which would break the [0, 360)
    // range.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
// Euler order: roll about z, then pitch about x, then yaw about y (yaw outermost), as cameras orbit.
glm::quat FromEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
glm::vec3 ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; m[2][1] is row 1, column 2 = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    // asin yields only -90 to 90 degrees, so a pitch set to 100 reads back as 80 with yaw and roll
    // both 180: the same rotation in other numbers.
    float x = std::asin(sx);
    float y, z;
    // Only a pitch within a hair of +-90 degrees loses the roll; a wider cut-off would drop real roll.
    float cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    if (cosX > 1e-5f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Yaw and roll turn about the same axis here, so yaw takes both: pitch 90, yaw 30, roll 10
        // reads back as yaw 20, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(deg.x), Wrap360(deg.y), Wrap360(deg.z)};
}
}  // namespace

glm::vec3 GameObject::GetLocalEulerAngles() const {
    return ToEuler(localRotation);
}
void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = FromEuler(degrees);
}
glm::vec3 GameObject::GetEulerAngles() const {
    return ToEuler(GetRotation());
}
void GameObject::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

void GameObject::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - GetPosition();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Within about 2.6 degrees of the up axis the hint no longer fixes the roll, so +z replaces
    // it, as when looking straight up with the default up.
    glm::vec3 hint = std::fabs(glm::dot(dir, glm::normalize(up))) > 0.999f ? glm::vec3(0, 0, 1) : up;
    // quatLookAtLH makes +z the forward axis.
    SetRotation(glm::quatLookAtLH(dir, hint));
}

// Uses rotation alone, so a negative scale does not flip the axis.
glm::vec3 GameObject::Forward() const {
    return glm::normalize(GetRotation() * glm::vec3(0, 0, 1));
}
glm::vec3 GameObject::Right() const {
    return glm::normalize(GetRotation() * glm::vec3(1, 0, 0));
}
glm::vec3 GameObject::Up() const {
    return glm::normalize(GetRotation() * glm::vec3(0, 1, 0));
}

// A mark on any ancestor keeps the whole subtree.
bool GameObject::KeptOnLoad() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o->_keepOnLoad) return true;
    return false;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, int typeId) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_typeId = typeId;
    _components.push_back(std::move(component));
    // Registered last, when the component has its owner and type id and GetComponent can already
    // find it.
    _scene->RegisterComponent(raw);
}

}  // namespace hr
