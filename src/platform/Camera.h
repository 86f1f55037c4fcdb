// Perspective camera: projection from the screen's aspect, world to screen and screen to ray.
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace hr {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // normalised
};

class Camera : public Component {
public:
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearClip = 0.5f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.55f, 0.75f, 0.95f, 1.0f};

    void Awake() override;
    void OnDestroy() override;
    static Camera* Main();

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Screen pixels from the top-left; z is the distance in front of the camera (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace hr
