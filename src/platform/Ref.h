// Weak references between scene objects: a Ref reads as none once its target has been destroyed,
// so no component ever holds a dangling pointer to another object's component.
#pragma once
#include <memory>

namespace hr {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at (GameObject, Component).
class Object {
public:
    Object() : _token(std::make_shared<LifeToken>()) {}
    virtual ~Object() { _token->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return _token; }
    bool IsAlive() const { return _token->alive; }

protected:
    void MarkDead() { _token->alive = false; }

private:
    std::shared_ptr<LifeToken> _token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _target = target;
        _token = target ? static_cast<const Object*>(target)->Token() : nullptr;
    }

    T* Get() const { return (_token && _token->alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeToken> _token;
};

}  // namespace hr
