// Theme choice: wrap-around, the stored position, bad stored values, and applying only at the reset.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GameFlowLinks.h"
#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

using namespace hr;

namespace {

const std::vector<ThemeName> AllThemes = {ThemeName::Standard, ThemeName::PaleNight, ThemeName::ColorFriendly,
                                          ThemeName::ColorBlind, ThemeName::Neon};

class ThemeSwapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        GameFlowLinks::SetTrace([this](const std::string& call) { calls.push_back(call); });
        GameFlowLinks::SetResetBoardOverride([](OnClearBoardCallback, OnGrowDoneCallback) {});
        GameObject* o = scene.CreateObject("GameFlow");
        o->AddComponent<GameState>();
        swapper = o->AddComponent<ThemeSwapper>();
        text = scene.CreateObject("ThemeName")->AddComponent<UiText>();
        swapper->selectedThemeText = text;
        calls.clear();
    }
    void TearDown() override { GameFlowLinks::ClearTestHooks(); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Scene scene;
    ThemeSwapper* swapper = nullptr;
    UiText* text = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ThemeSwapperTest, NoStoredThemeUsesTheFirstAndStoresNothing) {
    LogCapture log;
    EXPECT_EQ(swapper->GetSelectedTheme(AllThemes), ThemeName::Standard);
    EXPECT_TRUE(log.Contains("No Theme Key"));
    EXPECT_EQ(text->text, "BRIGHT DAY");
    swapper->Reset();
    EXPECT_FALSE(SettingsStore::Instance()->HasKey(ThemeSwapper::ThemeKey));
}

TEST_F(ThemeSwapperTest, StoredPositionIsRestoredAndBadPositionsFallBackToTheFirst) {
    struct Case {
        int stored;
        ThemeName expected;
        bool warned;
    };
    const Case cases[] = {{3, ThemeName::ColorBlind, false}, {4, ThemeName::Neon, false},
                          {0, ThemeName::Standard, false},   {-1, ThemeName::Standard, true},
                          {5, ThemeName::Standard, true},    {1000, ThemeName::Standard, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsStore::Instance()->SetInt(ThemeSwapper::ThemeKey, c.stored);
        LogCapture log;
        EXPECT_EQ(swapper->GetSelectedTheme(AllThemes), c.expected);
        EXPECT_TRUE(log.Contains("Restored Theme: " + std::to_string(c.stored)));
        EXPECT_EQ(log.Contains("is not one of the 5 themes offered"), c.warned);
        EXPECT_EQ(text->text, ThemeSwapper::GetThemeNameString(c.expected));
        // Stepping on from the fallback stays inside the list.
        swapper->OnNext();
        EXPECT_EQ(swapper->SelectedTheme(), AllThemes[(static_cast<int>(c.expected) + 1) % 5]);
    }
}

TEST_F(ThemeSwapperTest, NextAndPreviousWrapAndRebuildTheBoard) {
    swapper->GetSelectedTheme(AllThemes);
    swapper->OnPrevious();
    EXPECT_EQ(text->text, "NEON LIGHTS");
    swapper->OnNext();
    EXPECT_EQ(text->text, "BRIGHT DAY");
    EXPECT_EQ(Count("Board.ResetBoard"), 2);
    // Nothing is applied before the board is down.
    EXPECT_EQ(Count("Themes.SelectTheme Standard"), 0);
}

TEST_F(ThemeSwapperTest, ResetAppliesAndStoresTheChosenPosition) {
    swapper->GetSelectedTheme(AllThemes);
    for (int i = 0; i < 3; ++i) swapper->OnNext();
    EXPECT_EQ(text->text, "COLOR BLIND");
    EXPECT_EQ(swapper->AppliedTheme(), ThemeName::Standard);
    EXPECT_TRUE(swapper->ConsumeThemeWasSwapped());
    EXPECT_FALSE(swapper->ConsumeThemeWasSwapped());
    LogCapture log;
    swapper->Reset();
    EXPECT_EQ(Count("Themes.SelectTheme ColorBlind"), 1);
    EXPECT_EQ(SettingsStore::Instance()->GetInt(ThemeSwapper::ThemeKey), 3);
    EXPECT_TRUE(log.Contains("Saved Theme: 3"));
    EXPECT_EQ(swapper->AppliedTheme(), ThemeName::ColorBlind);
    EXPECT_TRUE(swapper->ConsumeThemeWasSwapped());
    // A second reset with nothing new chosen does nothing.
    swapper->Reset();
    EXPECT_EQ(Count("Themes.SelectTheme ColorBlind"), 1);
}

TEST_F(ThemeSwapperTest, ComingBackToTheAppliedThemeBeforeTheResetAppliesNothing) {
    swapper->GetSelectedTheme(AllThemes);
    swapper->OnNext();
    swapper->OnPrevious();
    swapper->Reset();
    EXPECT_EQ(Count("Themes.SelectTheme Standard"), 0);
    EXPECT_EQ(Count("Themes.SelectTheme PaleNight"), 0);
    EXPECT_FALSE(SettingsStore::Instance()->HasKey(ThemeSwapper::ThemeKey));
}

TEST_F(ThemeSwapperTest, ButtonsBeforeTheBoardOffersItsThemesDoNothing) {
    swapper->OnNext();
    swapper->OnPrevious();
    EXPECT_EQ(Count("Board.ResetBoard"), 0);
    EXPECT_EQ(swapper->SelectedThemeIndex(), 0);
}

TEST(ThemeSwapperNames, DisplayNames) {
    const std::pair<int, const char*> names[] = {{0, "BRIGHT DAY"},  {1, "PALE NIGHT"},  {2, "CONTRAST"},
                                                 {3, "COLOR BLIND"}, {4, "NEON LIGHTS"}, {5, "DEFAULT"},
                                                 {-1, "DEFAULT"}};
    for (const auto& [value, name] : names)
        EXPECT_EQ(ThemeSwapper::GetThemeNameString(static_cast<ThemeName>(value)), name) << value;
}

}  // namespace
