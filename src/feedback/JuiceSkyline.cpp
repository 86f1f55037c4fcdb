// Fades the skyline's towers on the camera's side of the island.
#include "feedback/JuiceSkyline.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Renderers.h"

namespace hr {

// Compares directions on the ground plane: WantedOpacity measures the angle at the centre between
// a tower and the camera, ignoring height. Each frame Update moves every live renderer's opacity
// toward that goal by at most fadeSpeed * dt. Without a main camera the towers keep their last
// opacity.
float JuiceSkyline::WantedOpacity(glm::vec3 tower, glm::vec3 eye) const {
    glm::vec2 toTower(tower.x - centre.x, tower.z - centre.z);
    glm::vec2 toEye(eye.x - centre.x, eye.z - centre.z);
    if (glm::length(toTower) < 1e-3f || glm::length(toEye) < 1e-3f) return 1.0f;
    float cosine = glm::dot(glm::normalize(toTower), glm::normalize(toEye));
    // At 75 degrees the limit is about 0.26: a tower 60 degrees off (0.5) fades, one 90 degrees
    // off (0) stays.
    return cosine > std::cos(glm::radians(nearSideDegrees)) ? 0.0f : 1.0f;
}

void JuiceSkyline::Update(float dt) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    glm::vec3 eye = camera->gameObject()->GetPosition();
    float step = fadeSpeed * dt;
    for (const Ref<MeshRenderer>& ref : towers) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        float goal = WantedOpacity(renderer->gameObject()->GetPosition(), eye);
        renderer->opacity = StepToward(renderer->opacity, goal, step);
        renderer->visible = renderer->opacity > 0.0f;
    }
}

}  // namespace hr
