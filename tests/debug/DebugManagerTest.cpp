// The hidden debug button and on-screen messages.
#include <gtest/gtest.h>

#include "audio/AudioSelector.h"
#include "debug/DebugManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace hr;

namespace {
// The audio as the debug button reaches it: counts the confirmation sounds.
struct CountingAudio : AudioSelector {
    // Points at the fixture's counter and must be set before the first sound, which Build does as
    // it adds the component.
    int* sounds = nullptr;
    void PlaySoundSmartBombLaunch() override { ++*sounds; }
};

struct DebugFixture : ::testing::Test {
    Scene scene;
    DebugManager* manager = nullptr;
    UiText* text = nullptr;
    int sounds = 0;

    // The manager gets its text and flag inside the creation function, before root is returned.
    // Nothing here hides the text; the manager does that itself.
    void Build(bool presetOnDevice) {
        scene.CreateObject("Audio")->AddComponent<CountingAudio>()->sounds = &sounds;
        scene.Instantiate([&](Scene& s) {
            GameObject* root = s.CreateObject("DebugManager");
            GameObject* textObject = s.CreateObject("DebugText", root);
            text = textObject->AddComponent<UiText>();
            manager = root->AddComponent<DebugManager>();
            manager->debugText = text;
            manager->debugOnDevice = presetOnDevice;
            return root;
        });
    }
};
}  // namespace

TEST_F(DebugFixture, SeventhPressShowsTextAndEveryLaterPressPlaysTheSound) {
    Build(false);
    LogCapture log;
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
    // Six presses only count and log. The seventh shows the text, sets debugOnDevice and plays the
    // first sound.
    for (int i = 0; i < 6; ++i) manager->OnDebugButton();
    EXPECT_TRUE(log.Contains("Debug Mode 6"));
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
    EXPECT_EQ(sounds, 0);
    manager->OnDebugButton();
    EXPECT_TRUE(text->gameObject()->ActiveSelf());
    EXPECT_TRUE(manager->debugOnDevice);
    EXPECT_EQ(sounds, 1);
    manager->OnDebugButton();
    EXPECT_EQ(sounds, 2);
    // The count runs on past seven.
    EXPECT_TRUE(log.Contains("Debug Mode 8"));
}

TEST_F(DebugFixture, MessagesBeforeDebugModeAreDroppedAndOnlyTheLatestShows) {
    Build(false);
    manager->Message("early");
    // An early message is dropped, not kept for later; afterwards each new message replaces the
    // last.
    EXPECT_EQ(text->text, "");
    for (int i = 0; i < 7; ++i) manager->OnDebugButton();
    manager->Message("first");
    manager->Message("second");
    EXPECT_EQ(text->text, "second");
}

TEST_F(DebugFixture, PresetOnDeviceWritesIntoHiddenTextUntilSeventhPress) {
    Build(true);
    manager->Message("signed in");
    // The flag alone lets messages through, but showing the text still takes the presses.
    EXPECT_EQ(text->text, "signed in");
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
    for (int i = 0; i < 7; ++i) manager->OnDebugButton();
    EXPECT_TRUE(text->gameObject()->ActiveSelf());
}
