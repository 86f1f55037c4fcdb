// Theme colours for texts, buttons and panels.
#include "content/screens/ScreenThemeTint.h"

#include <algorithm>
#include <cmath>

#include "content/Themes.h"
#include "gui/ThemeSwapper.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"

namespace hr {
namespace {

// Turns a role into a colour of the current theme and writes it to the button, image or text on
// the same object. Start colours the element once, then Update compares the current theme with the
// last applied one every frame and recolours on a difference. The role must therefore be set
// before Start; a role changed later shows only after the next theme change. Luminance and
// Contrast serve the accent labels, which choose between a light and a dark colour.
float Luminance(glm::vec3 c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The order of the arguments does not matter. Equal colours give 1, white on black gives 1.05 /
// 0.05 = 21, and the added 0.05 keeps black from dividing by zero.
float Contrast(glm::vec3 a, glm::vec3 b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

ThemeName ScreenThemeTint::CurrentTheme() {
    return ThemeSwapper::Instance ? ThemeSwapper::Instance->AppliedTheme() : ThemeName::Standard;
}

void ScreenThemeTint::Start() {
    Apply(CurrentTheme());
}

void ScreenThemeTint::Update(float) {
    ThemeName theme = CurrentTheme();
    if (static_cast<int>(theme) != _applied) Apply(theme);
}

void ScreenThemeTint::Apply(ThemeName theme) {
    _applied = static_cast<int>(theme);
    const ThemeLook& look = GetThemeLook(theme);
    glm::vec4 panel = look.guiPanelColor;
    glm::vec4 color{1.0f};
    switch (role) {
        case TintRole::Text:
            color = look.guiTextColor;
            break;
        case TintRole::Title:
            color = look.guiTextColorTitle;
            break;
        case TintRole::Shadow:
            // The theme's shadow may be stronger than 0.8 but not weaker: an alpha of 0.5 is
            // raised to 0.8, while 0.9 stays.
            color = glm::vec4(glm::vec3(look.guiTextColorShadow), std::max(look.guiTextColorShadow.a, 0.8f));
            break;
        case TintRole::Muted:
            color = glm::vec4(glm::vec3(look.guiTextColor), 0.72f);
            break;
        case TintRole::Accent:
            color = look.guiAccentColor;
            break;
        case TintRole::OnAccent: {
            glm::vec3 light = glm::vec3(look.guiTextColor);
            glm::vec3 dark = glm::vec3(panel) * 0.8f;
            glm::vec3 accent = glm::vec3(look.guiAccentColor);
            // With an accent of luminance 0.5, white reaches 1.05 / 0.55 = 1.9 and a dark of 0.02
            // reaches 0.55 / 0.07 = 7.9, so dark wins. A tie goes to light.
            color = glm::vec4(Contrast(light, accent) >= Contrast(dark, accent) ? light : dark, 1.0f);
            break;
        }
        // Cards are opaque: light text must read on any sky, and covered buttons must not show through.
        case TintRole::Panel:
            color = glm::vec4(glm::vec3(panel), 1.0f);
            break;
        case TintRole::Dim:
            color = glm::vec4(glm::vec3(panel) * 0.6f, 0.5f);
            break;
        case TintRole::Well:
            color = glm::vec4(1.0f, 1.0f, 1.0f, 0.12f);
            break;
        // A light edge round a card, so dark cards stand out against a night sky as well.
        case TintRole::Rim:
            color = glm::vec4(glm::mix(glm::vec3(look.guiTextColor), glm::vec3(look.guiAccentColor), 0.35f),
                              0.55f);
            break;
    }
    // A button takes the colour as its base colour, and an image on the same object is then left
    // alone.
    if (auto* button = GetComponent<UiButton>())
        button->baseColor = color;
    else if (auto* image = GetComponent<UiImage>())
        image->color = color;
    if (auto* text = GetComponent<UiText>()) text->color = color;
}

}  // namespace hr
