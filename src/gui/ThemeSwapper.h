// The player's colour theme: previous and next buttons, the chosen theme's display name, and the
// stored position in the offered list. A change rebuilds the board; the new theme is applied and
// stored once the board is down.
#pragma once
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiText;

class ThemeSwapper : public Component {
public:
    static ThemeSwapper* Instance;

    Ref<UiText> selectedThemeText;

    static constexpr const char* ThemeKey = "Theme";

    void Awake() override;
    void OnDestroy() override;

    ThemeName GetSelectedTheme(const std::vector<ThemeName>& availableThemes);
    void OnPrevious();
    void OnNext();
    void Reset();
    bool ConsumeThemeWasSwapped();
    static std::string GetThemeNameString(ThemeName themeName);
    void SafeThemeSettings(int selectionIndex);
    int RestoreThemeSettings();

    ThemeName AppliedTheme() const { return _previousThemeName; }
    ThemeName SelectedTheme() const { return _selectedThemeName; }
    int SelectedThemeIndex() const { return _selectedThemeIndex; }

private:
    void Step(int delta);
    void ShowSelectedName();

    std::vector<ThemeName> _availableThemes;
    ThemeName _previousThemeName = ThemeName::Standard;
    ThemeName _selectedThemeName = ThemeName::Standard;
    bool _themeWasSwapped = false;
    int _selectedThemeIndex = 0;
};

}  // namespace hr
