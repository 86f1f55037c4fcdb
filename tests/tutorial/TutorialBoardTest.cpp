// Level changes on the real "Game" scene: the board's active fields and production line follow the
// level's switches, with and without a board reset.
#include <gtest/gtest.h>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "content/Scenes.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSetup.h"

using namespace hr;

namespace {

class TutorialBoard : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Instance()->DeleteAll();
        RegisterScenes(scene);
        scene.LoadSceneNow("Game");
        tutorial = TutorialManager::Instance;
        ASSERT_NE(tutorial, nullptr);
        ASSERT_EQ(tutorial->tutorialSetups.size(), 10u);
        RunUntilGrown();
    }

    void RunUntilGrown() {
        const double limit = scene.Time() + 10.0;
        BoardGrowHandler* board = BoardGrowHandler::Instance;
        // A few frames first: a reset starts its shrink while the board still reads as grown.
        for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);
        while (scene.Time() < limit && (board->IsAnimating() || !board->IsBoardGrown()))
            scene.Frame(1.0f / 60.0f);
    }
    int ActiveFields() const {
        int n = 0;
        for (GroundField* field : GridManager::Instance->GetGroundFields())
            n += field->IsFieldActive() ? 1 : 0;
        return n;
    }
    std::string Section(const std::string& name) const {
        std::string joined;
        for (const std::string& line : ScriptHooks::Section(name)) joined += line;
        return joined;
    }
    TutorialSetup* Level(int i) const { return tutorial->tutorialSetups[static_cast<size_t>(i)].Get(); }

    Scene scene;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialBoard, SwitchesDecideHowTheBoardChangesBetweenLevels) {
    tutorial->StartTutorial();
    RunUntilGrown();
    EXPECT_EQ(ActiveFields(), 25);
    EXPECT_EQ(Section("production"), "A;B;C;");

    // Into the level with fields switched off, through a reset that brings its grid and presets.
    tutorial->current = 4;
    tutorial->NextTutorial();
    RunUntilGrown();
    EXPECT_EQ(ActiveFields(), 13);
    EXPECT_EQ(Section("board"), "B,3,3;");

    // A grid change without a grid file and without a reset: every field again, buildings kept.
    Level(6)->resetBoard = false;
    Level(6)->changeGrid = true;
    Level(6)->changeProduction = false;
    tutorial->NextTutorial();
    EXPECT_EQ(ActiveFields(), 25);
    EXPECT_EQ(Section("board"), "B,3,3;");
    EXPECT_EQ(Section("production"), "B;C;B;");

    // With a reset, the other two switches play no part: the reset brings the level's board anyway.
    Level(7)->changeGrid = true;
    Level(7)->changeProduction = true;
    tutorial->NextTutorial();
    RunUntilGrown();
    EXPECT_EQ(ActiveFields(), 25);
    EXPECT_EQ(Section("board"), "C,3,1;A,C,3,3;");
    EXPECT_EQ(Section("production"), "B,C;B,C;B,C;");
}

}  // namespace

// The tutorial has the player turn and tilt the camera; the first game opens on the usual view.
TEST_F(TutorialBoard, TheFirstGameAfterTheTutorialStartsFromTheStartView) {
    tutorial->StartTutorial();
    RunUntilGrown();
    GameObject* yaw = scene.FindObject("CameraDollyYaw");
    GameObject* pitch = scene.FindObject("CameraDollyPitch");
    ASSERT_TRUE(yaw && pitch);
    const float startYaw = yaw->GetEulerAngles().y, startPitch = pitch->GetLocalEulerAngles().x;
    yaw->SetEulerAngles({0.0f, startYaw + 100.0f, 0.0f});
    pitch->SetLocalEulerAngles({startPitch - 20.0f, 0.0f, 0.0f});
    tutorial->OnSkip();
    RunUntilGrown();
    EXPECT_NEAR(yaw->GetEulerAngles().y, startYaw, 1e-3f);
    EXPECT_NEAR(pitch->GetLocalEulerAngles().x, startPitch, 1e-3f);
}
