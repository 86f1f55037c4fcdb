// The scene's light as plain data: one directional sun and a hemispheric ambient term. The renderer
// reads the first active one in the scene and falls back to soft daylight when there is none.
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace hr {

class SceneLight : public Component {
public:
    glm::vec3 direction{-0.45f, -0.8f, -0.35f};  // the way the light travels, world space
    glm::vec3 color{1.0f, 0.96f, 0.88f};         // sun colour times intensity
    glm::vec3 skyColor{0.62f, 0.70f, 0.82f};     // ambient from above
    glm::vec3 groundColor{0.36f, 0.33f, 0.30f};  // ambient from below
    float shadowStrength = 0.6f;                 // 0 = no shadow, 1 = black shadow
    // Window glass (mesh vertices whose colour alpha is 0) glows with this colour at night; the tint
    // mixes in the material's own hue (0 = plain glow colour, 1 = the material's colour).
    glm::vec3 windowGlow{0.0f};
    float windowTint = 0.0f;
};

}  // namespace hr
