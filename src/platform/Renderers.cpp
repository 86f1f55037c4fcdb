// Mesh helpers.
#include "platform/Renderers.h"

#include <algorithm>

namespace hr {

void Mesh::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a vertex rather than zero matters: a mesh spanning x 3 to 5 would otherwise
    // get 0 to 5.
    boundsMin = boundsMax = positions.front();
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace hr
