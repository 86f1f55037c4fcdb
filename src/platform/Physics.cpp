// Slab test of a ray against each collider's box in the collider's own space.
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Scene.h"

namespace hr {

// Finds where a ray enters a box and picks the nearest collider of the current scene. Intersect
// moves the ray into the box's own space, where the sides line up with the axes, and narrows an
// entry and an exit parameter axis by axis. Raycast filters the scene's colliders, runs Intersect
// on those left and keeps the closest.
bool Physics::Intersect(const Ray& ray, const BoxCollider& box, float& distance, glm::vec3& point) {
    glm::mat4 world = box.gameObject()->WorldMatrix();
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 lo = box.center - box.size * 0.5f;
    glm::vec3 hi = box.center + box.size * 0.5f;
    float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of sides never crosses them, and dividing would blow up: it
        // misses if it starts outside them, otherwise this axis sets no limit.
        if (std::fabs(d[a]) < 1e-9f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a];
        float t2 = (hi[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        // For a unit box at the origin and a ray from z = 5 along -z, the z axis gives 4.5 and
        // 5.5, so the entry is 4.5. As tmin starts at 0, a box behind the ray is missed and a
        // start inside gives distance 0.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // Parameters are in local units; convert the entry point back to a world distance.
    point = glm::vec3(world * glm::vec4(o + d * tmin, 1.0f));
    distance = glm::length(point - ray.origin);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return Raycast(
        ray, hit, [](const BoxCollider&) { return true; }, maxDistance);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, const std::function<bool(const BoxCollider&)>& accept,
                      float maxDistance) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* box : scene->FindComponents<BoxCollider>()) {
        if (!box->colliderEnabled || !box->IsEnabled() || !box->gameObject()->ActiveInHierarchy()) continue;
        if (box->IsDestroyRequested() || !accept(*box)) continue;
        float dist = 0.0f;
        glm::vec3 worldPoint;
        if (!Intersect(ray, *box, dist, worldPoint)) continue;
        // A hit exactly at maxDistance counts, and of two equally near boxes the later one wins.
        // Without a hit, the caller's record stays untouched.
        if (dist <= best) {
            best = dist;
            hit.collider = box;
            hit.distance = dist;
            hit.point = worldPoint;
            found = true;
        }
    }
    return found;
}

}  // namespace hr
