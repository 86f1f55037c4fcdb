// Fades the ground props in front of the production line's sockets.
#include "feedback/JuiceLineClearance.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Renderers.h"

namespace hr {

bool JuiceLineClearance::InTheWay(glm::vec3 prop, glm::vec3 eye, glm::vec3 target, float clearance) {
    glm::vec2 from(eye.x, eye.z), to(target.x, target.z), at(prop.x, prop.z);
    glm::vec2 sight = to - from;
    float length2 = glm::dot(sight, sight);
    if (length2 < 1e-6f) return false;
    // Beyond the socket counts too: a tree just behind a piece seemed to grow out of it.
    float t = std::min(1.0f, glm::dot(at - from, sight) / length2);
    if (t <= 0.0f) return false;
    return glm::length(at - (from + sight * t)) < clearance;
}

void JuiceLineClearance::Update(float dt) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    glm::vec3 eye = camera->gameObject()->GetPosition();
    float step = fadeSpeed * dt;
    for (const Ref<MeshRenderer>& ref : props) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        glm::vec3 where = renderer->gameObject()->GetPosition();
        bool inTheWay = std::any_of(sockets.begin(), sockets.end(), [&](const Ref<GameObject>& socket) {
            return socket && InTheWay(where, eye, socket->GetPosition(), clearance);
        });
        float goal = inTheWay ? 0.0f : 1.0f;
        renderer->opacity = StepToward(renderer->opacity, goal, step);
        renderer->visible = renderer->opacity > 0.0f;
    }
}

}  // namespace hr
