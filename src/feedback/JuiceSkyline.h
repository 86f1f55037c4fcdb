// The skyline round the island keeps to the far side of the view: towers between the camera and
// the board fade out, so they never stand in front of the board or the production line, whichever
// way the camera is turned.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class MeshRenderer;

class JuiceSkyline : public Component {
public:
    std::vector<Ref<MeshRenderer>> towers;
    glm::vec3 centre{0.0f};
    // A tower fades once the angle between it and the camera, seen from the centre, is smaller
    // than this many degrees.
    float nearSideDegrees = 75.0f;
    float fadeSpeed = 4.0f;  // opacity per second

    void Update(float dt) override;
    // 1 for a tower on the far side, 0 for one in front of the board, for the camera at `eye`.
    float WantedOpacity(glm::vec3 tower, glm::vec3 eye) const;
};

}  // namespace hr
