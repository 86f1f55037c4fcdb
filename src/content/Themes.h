// The look of each colour theme: block, roof and board materials, GUI colours, the title and
// background textures and the light. Built once per theme on first use and shared by every object
// that shows it, so changing a theme's material changes every renderer using it.
#pragma once
#include <array>
#include <glm/glm.hpp>

#include "buildings/SharedTypes.h"
#include "platform/Renderers.h"

namespace hr {

class SceneLight;

// One colour family (A = R, B = B, C = G, D = Y).
struct ThemeFamilyLook {
    glm::vec4 color{1.0f};  // the family's base colour, for GUI swatches and effects
    MaterialPtr plain;      // plain block
    MaterialPtr windowed;   // windowed block (walls plus lit windows)
    MaterialPtr roof;       // roof of this family
};

struct ThemeLight {
    glm::vec3 direction{-0.45f, -0.8f, -0.35f};
    glm::vec3 color{1.0f};
    glm::vec3 skyColor{0.6f};
    glm::vec3 groundColor{0.3f};
    float shadowStrength = 0.6f;
    glm::vec3 windowGlow{0.0f};
    float windowTint = 0.0f;
};

struct ThemeLook {
    ThemeName theme = ThemeName::Standard;
    const char* displayName = "BRIGHT DAY";
    std::array<ThemeFamilyLook, 4> families;  // indexed by BlockColor R, B, G, Y
    MaterialPtr ground;                       // ground tile, normal
    MaterialPtr groundSelected;               // ground tile under the pointer
    MaterialPtr groundPreselected;            // ground tile preselected by the first tap
    MaterialPtr plinth;                       // the board slab
    MaterialPtr bomb;                         // smart bomb body
    MaterialPtr bombFuse;                     // smart bomb fuse and cap (glowing)
    MaterialPtr socket;                       // production-line socket pad
    MaterialPtr socketFront;                  // the front socket, where the next piece waits
    MaterialPtr bridge;                       // connector between brackets
    MaterialPtr billboard;                    // score billboard frame
    glm::vec4 guiTextColor{1.0f};
    glm::vec4 guiTextColorShadow{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 guiTextColorTitle{1.0f};
    glm::vec4 guiAccentColor{1.0f};  // buttons and panels
    glm::vec4 guiPanelColor{0.0f, 0.0f, 0.0f, 0.35f};
    TexturePtr guiTextTextureTitle;  // vertical gradient for the title text
    TexturePtr backgroundSprite;     // sky gradient, drawn behind everything
    glm::vec4 clearColor{0.5f, 0.7f, 0.9f, 1.0f};
    ThemeLight light;
};

constexpr int kThemeCount = 5;

// The look of theme index 0..4 (the ThemeName order). An index out of range logs a warning and
// gives the Standard look, so bad data never leaves the board without materials.
const ThemeLook& GetThemeLook(int themeIndex);
const ThemeLook& GetThemeLook(ThemeName theme);

// The family look of a block colour; Any and None (no family) give family A.
const ThemeFamilyLook& GetFamilyLook(const ThemeLook& look, BlockColor color);

// Copies the theme's light onto the scene's light object.
void ApplyThemeLight(const ThemeLook& look, SceneLight& light);

}  // namespace hr
