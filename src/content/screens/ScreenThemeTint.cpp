// Theme colours for texts, buttons and panels.
#include "content/screens/ScreenThemeTint.h"

#include <algorithm>

#include "content/Themes.h"
#include "gui/ThemeSwapper.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"

namespace hr {

ThemeName ScreenThemeTint::CurrentTheme() {
    return ThemeSwapper::Instance ? ThemeSwapper::Instance->AppliedTheme() : ThemeName::Standard;
}

void ScreenThemeTint::Start() { Apply(CurrentTheme()); }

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
        case TintRole::Text: color = look.guiTextColor; break;
        case TintRole::Title: color = look.guiTextColorTitle; break;
        case TintRole::Shadow:
            color = glm::vec4(glm::vec3(look.guiTextColorShadow), std::max(look.guiTextColorShadow.a, 0.8f));
            break;
        case TintRole::Muted: color = glm::vec4(glm::vec3(look.guiTextColor), 0.72f); break;
        case TintRole::Accent: color = look.guiAccentColor; break;
        // Cards must carry white text on any background, so they are darker than the theme's panel.
        case TintRole::Panel: color = glm::vec4(glm::vec3(panel), std::max(panel.a, 0.94f)); break;
        case TintRole::Dim: color = glm::vec4(glm::vec3(panel) * 0.6f, 0.5f); break;
        case TintRole::Well: color = glm::vec4(1.0f, 1.0f, 1.0f, 0.12f); break;
    }
    if (auto* button = GetComponent<UiButton>())
        button->baseColor = color;
    else if (auto* image = GetComponent<UiImage>())
        image->color = color;
    if (auto* text = GetComponent<UiText>()) text->color = color;
}

}  // namespace hr
