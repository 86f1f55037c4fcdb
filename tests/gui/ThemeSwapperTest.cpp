// Theme choice: wrap-around, the stored position, bad stored values, and applying only at the reset.
#include <gtest/gtest.h>

#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "production/ThemeSelector.h"
#include "support/Managers.h"

using namespace hr;
using namespace hr::test_support;

namespace {

const std::vector<ThemeName> AllThemes = {ThemeName::Standard, ThemeName::PaleNight, ThemeName::ColorFriendly,
                                          ThemeName::ColorBlind, ThemeName::Neon};

// The real "Game" scene with a swapper of the test's own, which the board's reset then reaches; the
// themes the selector applies are noted.
class ThemeSwapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        OpenGameScene(scene);
        swapper = scene.CreateObject("TestSwapper")->AddComponent<ThemeSwapper>();
        text = scene.CreateObject("ThemeName")->AddComponent<UiText>();
        swapper->selectedThemeText = text;
        ThemeSelector::Instance->themeFollowers.push_back([this](ThemeName t) { applied.push_back(t); });
        resets = BoardResets();
    }
    void TearDown() override { ScriptHooks::Clear(); }
    void Settle() { RunUntilSettled(scene, &resets); }

    Scene scene;
    ThemeSwapper* swapper = nullptr;
    UiText* text = nullptr;
    std::vector<ThemeName> applied;
    BoardResets resets;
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
        Settle();
    }
}

TEST_F(ThemeSwapperTest, NextAndPreviousWrapAndRebuildTheBoard) {
    swapper->GetSelectedTheme(AllThemes);
    swapper->OnPrevious();
    EXPECT_EQ(text->text, "NEON LIGHTS");
    // Nothing is applied before the board is down.
    EXPECT_TRUE(applied.empty());
    Settle();
    EXPECT_EQ(applied, (std::vector<ThemeName>{ThemeName::Neon}));
    swapper->OnNext();
    EXPECT_EQ(text->text, "BRIGHT DAY");
    Settle();
    EXPECT_EQ(resets.count, 2);
    EXPECT_EQ(applied, (std::vector<ThemeName>{ThemeName::Neon, ThemeName::Standard}));
}

TEST_F(ThemeSwapperTest, ResetAppliesAndStoresTheChosenPosition) {
    swapper->GetSelectedTheme(AllThemes);
    swapper->OnNext();
    Settle();
    swapper->OnNext();
    EXPECT_EQ(text->text, "CONTRAST");
    EXPECT_EQ(swapper->AppliedTheme(), ThemeName::PaleNight);
    EXPECT_TRUE(swapper->ConsumeThemeWasSwapped());
    EXPECT_FALSE(swapper->ConsumeThemeWasSwapped());
    LogCapture log;
    Settle();
    EXPECT_EQ(applied, (std::vector<ThemeName>{ThemeName::PaleNight, ThemeName::ColorFriendly}));
    EXPECT_EQ(SettingsStore::Instance()->GetInt(ThemeSwapper::ThemeKey), 2);
    EXPECT_TRUE(log.Contains("Saved Theme: 2"));
    EXPECT_EQ(swapper->AppliedTheme(), ThemeName::ColorFriendly);
    EXPECT_TRUE(swapper->ConsumeThemeWasSwapped());
    // A second reset with nothing new chosen does nothing.
    swapper->Reset();
    EXPECT_EQ(applied.size(), 2u);
}

// The name never runs ahead of the look: a step while the board rebuilds for the last one is refused,
// so going back to the applied theme before the reset cannot happen.
TEST_F(ThemeSwapperTest, AStepWhileTheBoardRebuildsIsRefused) {
    swapper->GetSelectedTheme(AllThemes);
    swapper->OnNext();
    swapper->OnPrevious();
    EXPECT_EQ(text->text, "PALE NIGHT");
    EXPECT_TRUE(applied.empty());
    Settle();
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(applied, (std::vector<ThemeName>{ThemeName::PaleNight}));
    EXPECT_EQ(SettingsStore::Instance()->GetInt(ThemeSwapper::ThemeKey), 1);
}

TEST_F(ThemeSwapperTest, ButtonsBeforeTheBoardOffersItsThemesDoNothing) {
    swapper->OnNext();
    swapper->OnPrevious();
    Settle();
    EXPECT_EQ(resets.count, 0);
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
