// The score card's picture: the groups it leaves out (the gulls over the board) are hidden for the
// captured frame only, and what was hidden before stays hidden after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "GuiTestScene.h"
#include "gui/ScoreCard.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ShareTarget.h"

using namespace hr;

TEST(ScoreCard, TheCapturedFrameLeavesTheGroupsOutAndPutsThemBack) {
    namespace fs = std::filesystem;
    fs::path pictures = fs::path(::testing::TempDir()) / ("score-card-" + std::to_string(::getpid()));
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    // The card reads the score, the best and the theme from the game's scenes.
    hr::test::GuiTestScene gui;
    Scene& scene = gui.scene;
    auto* card = scene.CreateObject("TestScoreCard")->AddComponent<ScoreCard>();
    GameObject* layout = scene.CreateObject("CardLayout");
    layout->SetActive(false);
    card->cardLayout = layout;
    GameObject* birds = scene.CreateObject("Birds");
    GameObject* flying = scene.CreateObject("Flying", birds);
    GameObject* resting = scene.CreateObject("NotYetShown", birds);
    resting->SetActive(false);
    card->leftOffCard.emplace_back(birds);

    std::function<void(bool)> done;
    bool flyingAtCapture = true, layoutAtCapture = false;
    ShareTarget::captureNextFrame = [&](const std::string&, std::function<void(bool)> then) {
        flyingAtCapture = flying->ActiveSelf();
        layoutAtCapture = layout->ActiveSelf();
        done = std::move(then);
    };
    card->Share();
    ASSERT_TRUE(done);
    EXPECT_FALSE(flyingAtCapture) << "the gulls are not on the card";
    EXPECT_TRUE(layoutAtCapture);
    EXPECT_TRUE(birds->ActiveSelf()) << "the group itself stays, with what it holds";
    done(true);
    EXPECT_TRUE(flying->ActiveSelf());
    EXPECT_FALSE(resting->ActiveSelf()) << "one hidden before stays hidden";
    EXPECT_FALSE(layout->ActiveSelf());
    ShareTarget::captureNextFrame = nullptr;
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(pictures);
}
