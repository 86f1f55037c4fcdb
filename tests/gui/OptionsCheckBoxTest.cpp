// Option check boxes: the shown state, toggling through the option's owner, and mirrored boxes.
#include <gtest/gtest.h>

#include "gui/GameState.h"
#include "gui/OptionsCheckBox.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

using namespace hr;

namespace {

class OptionsCheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        state = scene.CreateObject("GameFlow")->AddComponent<GameState>();
    }
    OptionsCheckBox* Box(const std::string& name) {
        GameObject* o = scene.CreateObject(name);
        auto* box = o->AddComponent<OptionsCheckBox>();
        box->option = Option::DoubleTap;
        box->checkBoxText = o->AddComponent<UiText>();
        return box;
    }
    const std::string& Shown(OptionsCheckBox* box) { return box->checkBoxText->text; }

    Scene scene;
    GameState* state = nullptr;
};

TEST_F(OptionsCheckBoxTest, StartShowsTheStoredState) {
    SettingsStore::Instance()->SetInt(GameState::DoubleTapKey, 1);
    state->RestoreDoubleTapSettings();
    OptionsCheckBox* box = Box("Box");
    scene.Frame(0.016f);
    EXPECT_EQ(Shown(box), ";");
}

TEST_F(OptionsCheckBoxTest, ToggleUpdatesTheBoxAndItsMirrorsOnly) {
    OptionsCheckBox* options = Box("OptionsBox");
    OptionsCheckBox* pause = Box("PauseBox");
    OptionsCheckBox* lone = Box("LoneBox");
    options->syncChecks = {pause};
    scene.Frame(0.016f);
    ASSERT_EQ(Shown(lone), "/");

    options->OnToggleOption();
    EXPECT_TRUE(state->IsDoubleTapInputOn());
    EXPECT_EQ(Shown(options), ";");
    EXPECT_EQ(Shown(pause), ";");
    EXPECT_EQ(Shown(lone), "/");

    // A box without mirrors changes only itself, though the option is shared.
    lone->OnToggleOption();
    EXPECT_FALSE(state->IsDoubleTapInputOn());
    EXPECT_EQ(Shown(lone), "/");
    EXPECT_EQ(Shown(options), ";");
}

TEST_F(OptionsCheckBoxTest, DestroyedMirrorIsSkipped) {
    OptionsCheckBox* options = Box("OptionsBox");
    OptionsCheckBox* pause = Box("PauseBox");
    options->syncChecks = {pause, nullptr};
    scene.Destroy(pause->gameObject());
    scene.Frame(0.016f);
    options->OnToggleOption();
    EXPECT_EQ(Shown(options), ";");
}

}  // namespace
