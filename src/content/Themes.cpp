// The five palettes. Colours are authored in sRGB-ish display values; the renderer shows them as
// they stand (no gamma conversion), so what is written here is what the player sees under full light.
#include "content/Themes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/render/SceneLight.h"

namespace hr {
namespace {

// Allocates a new material on every call, so two materials with equal colours are still separate
// objects and changing one leaves the other alone. Alpha is fixed at 1; without further arguments
// the material has no glow and no texture.
MaterialPtr MakeMaterial(const std::string& name, glm::vec3 color, glm::vec3 emissive = glm::vec3(0.0f),
                         TexturePtr texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = glm::vec4(color, 1.0f);
    m->emissive = emissive;
    m->mainTexture = std::move(texture);
    return m;
}

// Vertical gradient, top colour at row 0 (texture v = 1 is the top of a sprite).
TexturePtr MakeGradient(const std::string& name, glm::vec3 top, glm::vec3 middle, glm::vec3 bottom,
                        int height) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    // The colour depends on the row alone, so the width only has to be large enough to hold a
    // column.
    t->width = 4;
    t->height = height;
    t->rgba.resize(static_cast<size_t>(t->width * t->height * 4));
    for (int y = 0; y < height; ++y) {
        // The division needs a height of at least 2; with a height of 1 it would be 0 / 0. The
        // callers pass 64 and 256.
        float f = static_cast<float>(y) / static_cast<float>(height - 1);  // 0 = bottom row in memory
        // Two linear ramps that meet at the middle colour: f = 0.25 is halfway from bottom to
        // middle, f = 0.75 halfway from middle to top. At f = 0.5 the second ramp starts at
        // exactly the middle colour, so there is no seam.
        glm::vec3 c = f < 0.5f ? glm::mix(bottom, middle, f * 2.0f) : glm::mix(middle, top, f * 2.0f - 1.0f);
        for (int x = 0; x < t->width; ++x) {
            unsigned char* px = &t->rgba[static_cast<size_t>((y * t->width + x) * 4)];
            // The clamp comes before the cast because converting an out-of-range float to unsigned
            // char is undefined. Adding 0.5 rounds to nearest: 0.25 gives 63.75 + 0.5 and is
            // stored as 64, not 63.
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<unsigned char>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = 255;
        }
    }
    return t;
}

// Shape cue of a colour family for the colour-blind theme: a light pattern on white that the
// material colour tints. A: diagonal stripes, B: dots, C: a cross, D: chevrons.
TexturePtr MakePattern(int family) {
    const int n = 64;
    auto t = std::make_shared<Texture>();
    // The letter follows from the index, so family 2 is named "PatternC". BuildLook passes 0 to 3
    // only.
    t->name = "Pattern" + std::string(1, static_cast<char>('A' + family));
    t->width = t->height = n;
    t->rgba.resize(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at texel centres, so u and v run from 0.5 / 64 to 63.5 / 64 and never reach
            // 0 or 1.
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            bool mark = false;
            switch (family) {
                case 0:
                    // u + v is constant along a diagonal, which makes the stripes. They repeat
                    // every 0.25 and 0.08 of that is marked: a sum of 0.55 leaves 0.05 and is
                    // marked, 0.60 leaves 0.10 and is not. Four whole periods fit across the
                    // texture, so the stripes meet at opposite edges.
                    mark = std::fmod(u + v, 0.25f) < 0.08f;
                    break;
                case 1: {
                    // Folds the texture into 4 by 4 cells and measures from each cell's centre,
                    // giving 16 dots. Comparing squares avoids a root; the radius of 0.045 is just
                    // under 3 of the 64 texels.
                    float cu = std::fmod(u, 0.25f) - 0.125f, cv = std::fmod(v, 0.25f) - 0.125f;
                    mark = cu * cu + cv * cv < 0.045f * 0.045f;
                    break;
                }
                case 2: {
                    // Distances from the centre lines cover both halves with one test. The two
                    // bars are 0.12 wide and 0.6 long, which leaves a margin of 0.2 at each edge.
                    float du = std::abs(u - 0.5f), dv = std::abs(v - 0.5f);
                    mark = (du < 0.06f && dv < 0.3f) || (dv < 0.06f && du < 0.3f);
                    break;
                }
                default: {
                    // The offset grows with the distance from the vertical centre line, up to 0.3
                    // at the sides, and bends straight rows into mirrored chevrons. This branch
                    // takes family 3 and any other value not listed above.
                    float row = std::fmod(v + std::abs(u - 0.5f) * 0.6f, 0.25f);
                    mark = row < 0.07f;
                    break;
                }
            }
            // Unmarked texels stay at 255 and leave the material colour as it is; marked ones
            // become 140 and darken it. All three channels are equal, so the pattern shifts no
            // hue.
            float shade = mark ? 0.55f : 1.0f;
            unsigned char* px = &t->rgba[static_cast<size_t>((y * n + x) * 4)];
            px[0] = px[1] = px[2] = static_cast<unsigned char>(shade * 255.0f);
            px[3] = 255;
        }
    return t;
}

// The colours a theme is written in, turned into materials and textures by BuildLook. The palettes
// below are filled by position, so the order of these fields is part of the data: inserting one or
// swapping two of the same type still compiles but moves colours to the wrong parts.
struct Palette {
    ThemeName theme;
    const char* displayName;
    glm::vec3 family[4];
    glm::vec3 roofShade;  // roof colour = family colour times this
    float familyGlow;     // emissive share of the family colour (neon)
    glm::vec3 ground, groundSelected, groundPreselected, plinth;
    // These also light other parts: groundGlow goes to the socket and billboard and, halved, to
    // the plinth; selectedGlow goes, scaled down, to the preselected tile and the front socket.
    glm::vec3 groundGlow, selectedGlow;
    glm::vec3 bomb, fuse, socket, socketFront, billboard;
    glm::vec3 skyTop, skyMiddle, skyBottom;
    glm::vec4 text, textShadow, title, accent, panel;
    glm::vec3 titleTop, titleBottom;
    ThemeLight light;
    bool patterns;
};

// Derives a complete look from one palette. Each call creates its own materials and textures, so
// themes share none of them.
ThemeLook BuildLook(const Palette& p) {
    ThemeLook look;
    look.theme = p.theme;
    look.displayName = p.displayName;
    // The letters and the palette's family array follow the BlockColor order R, B, G, Y, because
    // GetFamilyLook uses the enum value as the index.
    static const char* kFamily[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 c = p.family[i];
        // Only the neon palette has a familyGlow above 0: its first family, (1.0, 0.16, 0.45)
        // times 0.45, glows at about (0.45, 0.07, 0.20). In the others this is black.
        glm::vec3 glow = c * p.familyGlow;
        // One texture per family, shared by the plain and windowed materials. The roof gets none.
        TexturePtr pattern = p.patterns ? MakePattern(i) : nullptr;
        std::string base = std::string(ToString(p.theme)) + "_Block" + kFamily[i];
        look.families[i].color = glm::vec4(c, 1.0f);
        look.families[i].plain = MakeMaterial(base + "00Simple", c, glow, pattern);
        // Same values as the plain material but a separate object, so either can be changed on its
        // own.
        look.families[i].windowed = MakeMaterial(base + "01Morph", c, glow, pattern);
        // The roof is darker than its walls but glows more: the bright day red of 0.93 becomes
        // about 0.73, and the neon red glow of 0.45 becomes 0.63.
        look.families[i].roof = MakeMaterial(std::string(ToString(p.theme)) + "_Roof" + kFamily[i],
                                             c * p.roofShade, glow * 1.4f, nullptr);
    }
    std::string t = ToString(p.theme);
    look.ground = MakeMaterial(t + "_Ground", p.ground, p.groundGlow);
    look.groundSelected = MakeMaterial(t + "_GroundSelected", p.groundSelected, p.selectedGlow);
    look.groundPreselected =
        MakeMaterial(t + "_GroundPreselected", p.groundPreselected, p.selectedGlow * 0.7f);
    look.plinth = MakeMaterial(t + "_Plinth", p.plinth, p.groundGlow * 0.5f);
    look.bomb = MakeMaterial(t + "_Bomb", p.bomb);
    // The glow comes from the fuse colour itself and not from a theme-wide factor, so the fuse
    // glows in every theme.
    look.bombFuse = MakeMaterial(t + "_BombFuse", p.fuse, p.fuse * 0.8f);
    look.socket = MakeMaterial(t + "_Socket", p.socket, p.groundGlow);
    look.socketFront = MakeMaterial(t + "_SocketFront", p.socketFront, p.selectedGlow * 0.6f);
    // The palette has no bridge colour; it is the plinth darkened to 85%, so changing the plinth
    // changes the bridge too.
    look.bridge = MakeMaterial(t + "_Bridge", p.plinth * 0.85f);
    look.billboard = MakeMaterial(t + "_Billboard", p.billboard, p.groundGlow);
    look.guiTextColor = p.text;
    look.guiTextColorShadow = p.textShadow;
    look.guiTextColorTitle = p.title;
    look.guiAccentColor = p.accent;
    look.guiPanelColor = p.panel;
    // Passing the average as the middle colour makes the two ramps one even ramp from bottom to
    // top.
    look.guiTextTextureTitle = MakeGradient(t + "_TitleGradient", p.titleTop,
                                            glm::mix(p.titleTop, p.titleBottom, 0.5f), p.titleBottom, 64);
    look.backgroundSprite = MakeGradient(t + "_Sky", p.skyTop, p.skyMiddle, p.skyBottom, 256);
    // Matches the lowest row of the sky gradient.
    look.clearColor = glm::vec4(p.skyBottom, 1.0f);
    look.light = p.light;
    return look;
}

// Fills a static array, so the returned pointer stays valid for the whole run. It is meant to run
// once, from GetThemeLook's static: a second run would replace the materials in the array while
// objects holding the earlier pointers kept the old ones.
const ThemeLook* BuildAll() {
    static ThemeLook looks[kThemeCount];
    Palette day{ThemeName::Standard,
                "BRIGHT DAY",
                {{0.93f, 0.34f, 0.31f}, {0.27f, 0.56f, 0.93f}, {0.40f, 0.78f, 0.42f}, {0.99f, 0.80f, 0.27f}},
                glm::vec3(0.78f),
                0.0f,
                {0.84f, 0.89f, 0.76f},
                {1.00f, 0.93f, 0.55f},
                {0.62f, 0.86f, 1.00f},
                {0.97f, 0.94f, 0.87f},
                glm::vec3(0.0f),
                glm::vec3(0.10f, 0.08f, 0.0f),
                {0.18f, 0.19f, 0.24f},
                {1.0f, 0.55f, 0.15f},
                {0.80f, 0.82f, 0.86f},
                {1.0f, 0.86f, 0.50f},
                {0.98f, 0.98f, 1.0f},
                {0.33f, 0.60f, 0.93f},
                {0.60f, 0.80f, 0.98f},
                {0.90f, 0.95f, 1.0f},
                {1, 1, 1, 1},
                {0.10f, 0.22f, 0.40f, 0.55f},
                {1, 1, 1, 1},
                {1.0f, 0.60f, 0.20f, 1.0f},
                {0.05f, 0.15f, 0.30f, 0.35f},
                {1.0f, 0.92f, 0.45f},
                {1.0f, 0.55f, 0.25f},
                {{-0.45f, -0.85f, -0.30f},
                 {0.74f, 0.70f, 0.62f},
                 {0.40f, 0.44f, 0.52f},
                 {0.30f, 0.27f, 0.24f},
                 0.55f,
                 glm::vec3(0.0f),
                 0.0f},
                false};
    // The light falls from the opposite side in x to the bright day's, and the windows get a warm
    // glow with a light tint of 0.15.
    Palette night{
        ThemeName::PaleNight,
        "PALE NIGHT",
        {{0.80f, 0.45f, 0.55f}, {0.48f, 0.58f, 0.90f}, {0.47f, 0.76f, 0.66f}, {0.98f, 0.82f, 0.42f}},
        glm::vec3(0.75f),
        0.0f,
        // A grey field, not a blue one: the blue pieces must stand out on it from above.
        {0.36f, 0.35f, 0.37f},
        {0.62f, 0.72f, 0.98f},
        {0.86f, 0.76f, 0.52f},
        {0.24f, 0.26f, 0.38f},
        glm::vec3(0.0f),
        glm::vec3(0.12f, 0.14f, 0.25f),
        {0.10f, 0.10f, 0.16f},
        {1.0f, 0.75f, 0.35f},
        {0.30f, 0.32f, 0.46f},
        {0.55f, 0.60f, 0.85f},
        {0.28f, 0.30f, 0.44f},
        {0.04f, 0.06f, 0.16f},
        {0.10f, 0.13f, 0.30f},
        {0.26f, 0.28f, 0.48f},
        {0.92f, 0.93f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.08f, 0.6f},
        {0.95f, 0.95f, 1.0f, 1.0f},
        {0.62f, 0.70f, 1.0f, 1.0f},
        {0.05f, 0.06f, 0.15f, 0.5f},
        {0.95f, 0.96f, 1.0f},
        {0.60f, 0.66f, 0.95f},
        {{0.35f, -0.80f, -0.45f},
         {0.62f, 0.68f, 0.92f},
         {0.30f, 0.33f, 0.52f},
         {0.14f, 0.14f, 0.22f},
         0.5f,
         {1.0f, 0.80f, 0.42f},
         0.15f},
        false};
    // Told apart by strong colours alone, as the patterns stay off. A nearly black plinth frames a
    // nearly white ground.
    Palette contrast{
        ThemeName::ColorFriendly,
        "CONTRAST",
        {{0.88f, 0.12f, 0.12f}, {0.08f, 0.33f, 0.90f}, {0.05f, 0.68f, 0.22f}, {1.0f, 0.86f, 0.0f}},
        glm::vec3(0.62f),
        0.0f,
        {0.90f, 0.90f, 0.92f},
        {1.0f, 1.0f, 0.35f},
        {0.35f, 0.95f, 1.0f},
        {0.16f, 0.16f, 0.19f},
        glm::vec3(0.0f),
        glm::vec3(0.15f, 0.15f, 0.0f),
        {0.05f, 0.05f, 0.06f},
        {1.0f, 0.45f, 0.0f},
        {0.60f, 0.62f, 0.66f},
        {1.0f, 1.0f, 1.0f},
        {0.10f, 0.10f, 0.12f},
        {0.08f, 0.09f, 0.12f},
        {0.20f, 0.22f, 0.28f},
        {0.40f, 0.43f, 0.50f},
        {1, 1, 1, 1},
        {0.0f, 0.0f, 0.0f, 0.85f},
        {1.0f, 0.9f, 0.0f, 1.0f},
        {1.0f, 0.86f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.6f},
        {1.0f, 1.0f, 1.0f},
        {1.0f, 0.86f, 0.0f},
        {{-0.40f, -0.88f, -0.25f},
         {0.74f, 0.74f, 0.74f},
         {0.40f, 0.40f, 0.43f},
         {0.22f, 0.22f, 0.24f},
         0.65f,
         glm::vec3(0.0f),
         0.0f},
        false};
    // Okabe-Ito vermillion, bluish green and yellow; the blue is a shade deeper than Okabe-Ito's so it
    // stays apart from the bluish green under tritanopia too.
    Palette colorBlind{
        ThemeName::ColorBlind,
        "COLOR BLIND",
        {{0.835f, 0.369f, 0.0f}, {0.0f, 0.33f, 0.70f}, {0.0f, 0.620f, 0.451f}, {0.941f, 0.894f, 0.259f}},
        glm::vec3(0.72f),
        0.0f,
        {0.88f, 0.88f, 0.86f},
        {0.337f, 0.706f, 0.914f},
        {0.80f, 0.475f, 0.655f},
        {0.70f, 0.70f, 0.68f},
        glm::vec3(0.0f),
        glm::vec3(0.02f, 0.06f, 0.09f),
        {0.10f, 0.10f, 0.10f},
        {0.902f, 0.624f, 0.0f},
        {0.62f, 0.62f, 0.60f},
        {0.337f, 0.706f, 0.914f},
        {0.95f, 0.95f, 0.93f},
        {0.50f, 0.56f, 0.64f},
        {0.72f, 0.76f, 0.80f},
        {0.90f, 0.91f, 0.92f},
        {1, 1, 1, 1},
        {0.0f, 0.0f, 0.0f, 0.6f},
        {1, 1, 1, 1},
        {0.902f, 0.624f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.4f},
        {1.0f, 1.0f, 1.0f},
        {0.941f, 0.894f, 0.259f},
        {{-0.45f, -0.85f, -0.30f},
         {0.72f, 0.72f, 0.70f},
         {0.40f, 0.41f, 0.44f},
         {0.27f, 0.26f, 0.25f},
         0.55f,
         glm::vec3(0.0f),
         0.0f},
        true};
    // The one palette whose blocks and ground glow by themselves. It also has the strongest window
    // tint, 0.7, and the weakest shadows, 0.45.
    Palette neon{ThemeName::Neon,
                 "NEON LIGHTS",
                 {{1.0f, 0.16f, 0.45f}, {0.15f, 0.62f, 1.0f}, {0.25f, 1.0f, 0.50f}, {1.0f, 0.86f, 0.18f}},
                 glm::vec3(0.55f),
                 0.45f,
                 {0.09f, 0.08f, 0.16f},
                 {0.20f, 0.90f, 1.0f},
                 {1.0f, 0.30f, 0.85f},
                 {0.05f, 0.04f, 0.09f},
                 {0.03f, 0.01f, 0.08f},
                 {0.15f, 0.55f, 0.65f},
                 {0.08f, 0.08f, 0.10f},
                 {1.0f, 0.30f, 0.10f},
                 {0.12f, 0.10f, 0.22f},
                 {0.60f, 0.15f, 0.90f},
                 {0.07f, 0.05f, 0.14f},
                 {0.01f, 0.0f, 0.05f},
                 {0.08f, 0.02f, 0.16f},
                 {0.26f, 0.05f, 0.32f},
                 {0.95f, 0.90f, 1.0f, 1.0f},
                 {0.75f, 0.10f, 0.85f, 0.7f},
                 {1.0f, 1.0f, 1.0f, 1.0f},
                 {0.95f, 0.15f, 0.62f, 1.0f},
                 {0.05f, 0.0f, 0.12f, 0.55f},
                 {0.30f, 1.0f, 1.0f},
                 {1.0f, 0.25f, 0.85f},
                 {{0.30f, -0.85f, -0.40f},
                  {0.45f, 0.40f, 0.65f},
                  {0.20f, 0.16f, 0.34f},
                  {0.08f, 0.05f, 0.12f},
                  0.45f,
                  {0.9f, 0.9f, 1.0f},
                  0.7f},
                 false};
    // Each position must equal the theme's ThemeName value, since the overload taking a ThemeName
    // casts it straight to this index.
    looks[0] = BuildLook(day);
    looks[1] = BuildLook(night);
    looks[2] = BuildLook(contrast);
    looks[3] = BuildLook(colorBlind);
    looks[4] = BuildLook(neon);
    return looks;
}

}  // namespace

const ThemeLook& GetThemeLook(int themeIndex) {
    // Built on the first call of either overload; later calls return references to the same looks.
    static const ThemeLook* looks = BuildAll();
    // Checked before the array is touched: -1 and 5 both end up at looks[0], with a warning on
    // every such call.
    if (themeIndex < 0 || themeIndex >= kThemeCount) {
        Debug::LogWarning("Unknown theme index " + std::to_string(themeIndex) + ", using BRIGHT DAY");
        return looks[0];
    }
    return looks[themeIndex];
}

const ThemeLook& GetThemeLook(ThemeName theme) {
    return GetThemeLook(static_cast<int>(theme));
}

// A value outside 0 to 3 falls back to family 0 without a log entry, unlike an unknown theme
// index.
const ThemeFamilyLook& GetFamilyLook(const ThemeLook& look, BlockColor color) {
    int i = static_cast<int>(color);
    return look.families[static_cast<size_t>(i >= 0 && i < 4 ? i : 0)];
}

// Assigns the values once and keeps no link to the look, so it has to be called again after a
// theme change. A field added to ThemeLight reaches the scene only if it is also assigned here.
void ApplyThemeLight(const ThemeLook& look, SceneLight& light) {
    light.direction = look.light.direction;
    light.color = look.light.color;
    light.skyColor = look.light.skyColor;
    light.groundColor = look.light.groundColor;
    light.shadowStrength = look.light.shadowStrength;
    light.windowGlow = look.light.windowGlow;
    light.windowTint = look.light.windowTint;
}

}  // namespace hr
