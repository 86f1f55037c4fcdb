// Colours a screen element from the applied theme's GUI palette, and again whenever the theme changes.
#pragma once
#include "buildings/SharedTypes.h"
#include "platform/Component.h"

namespace hr {

// OnAccent: labels on accent-coloured buttons, light or dark, whichever reads better on the accent.
enum class TintRole { Text, Title, Shadow, Muted, Accent, OnAccent, Panel, Dim, Well, Rim };

class ScreenThemeTint : public Component {
public:
    TintRole role = TintRole::Text;

    void Start() override;
    void Update(float dt) override;

    // The theme whose colours the screens show: the applied one, or the first before any is applied.
    static ThemeName CurrentTheme();

private:
    void Apply(ThemeName theme);
    int _applied = -1;
};

}  // namespace hr
