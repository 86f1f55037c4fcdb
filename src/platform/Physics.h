// Box colliders and the nearest-hit ray cast used for picking.
#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Component.h"

namespace hr {

class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    // The collider's own switch (the component's enabled flag is its per-frame switch).
    bool colliderEnabled = true;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

class Physics {
public:
    // Nearest enabled collider on an active object hit by the ray within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 10000.0f);
    // The same, over only the colliders `accept` takes (picking that looks through some objects).
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        const std::function<bool(const BoxCollider&)>& accept, float maxDistance = 10000.0f);
    // Where the ray enters one box, ignoring whether the collider is switched on.
    static bool Intersect(const Ray& ray, const BoxCollider& box, float& distance, glm::vec3& point);
};

}  // namespace hr
