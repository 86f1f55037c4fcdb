// The juice props of the real "Game" scene: hidden at start, shown by points and tall brackets, and
// hidden again once a board reset has shrunk the board away.
#include <gtest/gtest.h>

#include "board/BoardGrowHandler.h"
#include "buildings/BracketLogic.h"
#include "buildings/BuildingFixture.h"
#include "content/Scenes.h"
#include "feedback/JuiceManager.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

using namespace hr;

namespace {

int ShownProps(const Scene& scene) {
    int shown = 0;
    for (const auto& object : scene.Objects()) {
        const std::string& name = object->GetName();
        if (name.rfind("JuiceTree_", 0) == 0 || name.rfind("JuiceLamp_", 0) == 0 ||
            name.rfind("JuiceCar_", 0) == 0 || name.rfind("JuiceFlock_", 0) == 0 ||
            name.rfind("JuiceFirework_", 0) == 0)
            shown += object->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

TEST(JuiceScene, PropsAppearWithProgressAndVanishOnReset) {
    hr::test::ClearLinks();
    SettingsStore::Instance()->DeleteAll();
    Scene scene;
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) scene.Frame(1.0f / 60.0f);
    };
    run(3.0);
    ASSERT_NE(JuiceManager::Instance, nullptr);
    EXPECT_EQ(ShownProps(scene), 0);

    // 1000 points: five trees (200 each), two lamps (500), one car (1000).
    JuiceManager::Instance->OnScoreGain(1000);
    EXPECT_EQ(ShownProps(scene), 8);
    // A five-block single-coloured bracket sends a flock up; one of eight sets off every firework.
    JuiceManager::Instance->OnHeightGain(5);
    EXPECT_EQ(ShownProps(scene), 9);
    JuiceManager::Instance->OnHeightGain(8);
    EXPECT_EQ(ShownProps(scene), 13);

    BoardGrowHandler::Instance->ResetBoard(nullptr, nullptr);
    run(3.0);
    EXPECT_EQ(ShownProps(scene), 0);
    hr::test::ClearLinks();
}

}  // namespace
