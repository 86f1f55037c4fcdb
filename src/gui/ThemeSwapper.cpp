// Theme choice and its stored position.
#include "gui/ThemeSwapper.h"

#include "board/BoardGrowHandler.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "production/ThemeSelector.h"

namespace hr {

ThemeSwapper* ThemeSwapper::Instance = nullptr;

void ThemeSwapper::Awake() {
    Instance = this;
}

void ThemeSwapper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ThemeName ThemeSwapper::GetSelectedTheme(const std::vector<ThemeName>& availableThemes) {
    _selectedThemeIndex = RestoreThemeSettings();
    _availableThemes = availableThemes;
    if (_availableThemes.empty()) {
        Debug::LogWarning("No themes offered; using " + GetThemeNameString(ThemeName::Standard));
        _selectedThemeIndex = 0;
        _previousThemeName = _selectedThemeName = ThemeName::Standard;
        ShowSelectedName();
        return _selectedThemeName;
    }
    // The store is outside data: a position that is not in the list falls back to the first theme.
    if (_selectedThemeIndex < 0 || _selectedThemeIndex >= static_cast<int>(_availableThemes.size())) {
        Debug::LogWarning("Stored Theme " + std::to_string(_selectedThemeIndex) + " is not one of the " +
                          std::to_string(_availableThemes.size()) + " themes offered; using the first");
        _selectedThemeIndex = 0;
    }
    _previousThemeName = _selectedThemeName = _availableThemes[_selectedThemeIndex];
    ShowSelectedName();
    return _selectedThemeName;
}

int ThemeSwapper::RestoreThemeSettings() {
    SettingsStore* store = SettingsStore::Instance();
    if (!store->HasKey(ThemeKey)) {
        Debug::Log("No Theme Key");
        return 0;
    }
    int index = store->GetInt(ThemeKey);
    Debug::Log("Restored Theme: " + std::to_string(index));
    return index;
}

void ThemeSwapper::SafeThemeSettings(int selectionIndex) {
    SettingsStore::Instance()->SetInt(ThemeKey, selectionIndex);
    Debug::Log("Saved Theme: " + std::to_string(selectionIndex));
}

void ThemeSwapper::OnNext() {
    Step(+1);
}
void ThemeSwapper::OnPrevious() {
    Step(-1);
}

void ThemeSwapper::Step(int delta) {
    int count = static_cast<int>(_availableThemes.size());
    if (count == 0) return;  // the board has not offered its themes yet
    // A board still rebuilding refuses a new rebuild, so the name would run ahead of the look for good.
    if (!BoardGrowHandler::Instance->IsAtRest()) return;
    _themeWasSwapped = true;
    _selectedThemeIndex = ((_selectedThemeIndex + delta) % count + count) % count;
    _selectedThemeName = _availableThemes[_selectedThemeIndex];
    ShowSelectedName();
    GameState::Instance->ResetBoardOnly();
}

void ThemeSwapper::Reset() {
    if (_previousThemeName == _selectedThemeName) return;
    ThemeSelector::Instance->SelectTheme(_selectedThemeName);
    SafeThemeSettings(_selectedThemeIndex);
    _themeWasSwapped = true;
    _previousThemeName = _selectedThemeName;
}

bool ThemeSwapper::ConsumeThemeWasSwapped() {
    bool swapped = _themeWasSwapped;
    _themeWasSwapped = false;
    return swapped;
}

std::string ThemeSwapper::GetThemeNameString(ThemeName themeName) {
    switch (themeName) {
        case ThemeName::Standard:
            return "BRIGHT DAY";
        case ThemeName::PaleNight:
            return "PALE NIGHT";
        case ThemeName::ColorFriendly:
            return "CONTRAST";
        case ThemeName::ColorBlind:
            return "COLOR BLIND";
        case ThemeName::Neon:
            return "NEON LIGHTS";
    }
    return "DEFAULT";
}

void ThemeSwapper::ShowSelectedName() {
    if (UiText* text = selectedThemeText.Get()) text->text = GetThemeNameString(_selectedThemeName);
}

}  // namespace hr
