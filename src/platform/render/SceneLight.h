// The scene's light as plain data: one directional sun and a hemispheric ambient term. The renderer
// reads the first active one in the scene and falls back to soft daylight when there is none.
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace hr {

class SceneLight : public Component {
public:
    // Defaults are the soft daylight of the BRIGHT DAY theme: lit tops come out at their own colour.
    glm::vec3 direction{-0.45f, -0.85f, -0.30f};  // the way the light travels, world space
    glm::vec3 color{0.74f, 0.70f, 0.62f};         // sun colour times intensity
    glm::vec3 skyColor{0.40f, 0.44f, 0.52f};      // ambient from above
    glm::vec3 groundColor{0.30f, 0.27f, 0.24f};   // ambient from below
    float shadowStrength = 0.55f;                 // 0 = no shadow, 1 = black shadow
    // Window glass (mesh vertices whose colour alpha is 0) glows with this colour at night; the tint
    // mixes in the material's own hue (0 = plain glow colour, 1 = the material's colour).
    glm::vec3 windowGlow{0.0f};
    float windowTint = 0.0f;
};

}  // namespace hr
