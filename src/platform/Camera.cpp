// Camera maths. The camera looks along its object's +z axis (LookAt turns +z to the target).
#include "platform/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Input.h"

namespace hr {
namespace {
// Turns the placement of the camera's object and the screen size into matrices, and converts
// between world points and screen pixels with them. Both conversions flip y, because pixels count
// downward and clip space upward. The first camera to wake is the main one until it is destroyed;
// the next to wake after that takes over.
Camera* gMain = nullptr;
}

void Camera::Awake() {
    if (!gMain) gMain = this;
}
void Camera::OnDestroy() {
    if (gMain == this) gMain = nullptr;
}
Camera* Camera::Main() {
    return gMain;
}

float Camera::Aspect() const {
    return static_cast<float>(Input::ScreenWidth()) / static_cast<float>(Input::ScreenHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    GameObject* o = gameObject();
    glm::vec3 eye = o->GetPosition();
    return glm::lookAt(eye, eye + o->Forward(), o->Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    float w = clip.w;
    // A point level with the eye has w near 0 and is placed at the screen centre instead of being
    // divided by it.
    glm::vec3 ndc = glm::abs(w) > 1e-6f ? glm::vec3(clip) / w : glm::vec3(0.0f);
    float x = (ndc.x * 0.5f + 0.5f) * Input::ScreenWidth();
    float y = (1.0f - (ndc.y * 0.5f + 0.5f)) * Input::ScreenHeight();
    return {x, y, w};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    float nx = screen.x / Input::ScreenWidth() * 2.0f - 1.0f;
    float ny = 1.0f - screen.y / Input::ScreenHeight() * 2.0f;
    glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // In GLM's default clip range -1 is the near plane, so the ray starts there and not at the
    // eye.
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w;
    glm::vec3 b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

}  // namespace hr
