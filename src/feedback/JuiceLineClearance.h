// The production line rides with the camera's yaw while the props on the ground (trees, lamps) stay
// where they grew: a prop that comes to stand between the camera and a waiting piece fades out.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class GameObject;
class MeshRenderer;

class JuiceLineClearance : public Component {
public:
    std::vector<Ref<MeshRenderer>> props;
    std::vector<Ref<GameObject>> sockets;
    // World units either side of the line of sight to a socket that stay free: half a piece and a
    // tree's crown.
    float clearance = 7.5f;
    float fadeSpeed = 4.0f;  // opacity per second

    void Update(float dt) override;
    // Whether a prop at `prop` stands between `eye` and `target`, or right at or behind `target`,
    // seen on the ground plane.
    static bool InTheWay(glm::vec3 prop, glm::vec3 eye, glm::vec3 target, float clearance);
};

}  // namespace hr
