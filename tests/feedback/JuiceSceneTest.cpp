// The juice props and the skyline of the real "Game" scene: hidden at start, shown by points and tall
// brackets, and hidden again once a board reset has shrunk the board away.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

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

// The skyline's towers shown, each checked to stand on the island's outer ring, clear of the street
// (34 out, 48 at its corners) and inside the rim (86).
int ShownTowers(const Scene& scene) {
    int shown = 0;
    for (const auto& object : scene.Objects()) {
        if (object->GetName().rfind("JuiceTower_", 0) != 0) continue;
        glm::vec3 p = object->GetPosition();
        float half = 0.55f * std::max(object->localScale.Get().x, object->localScale.Get().z) * 1.42f;
        float out = glm::length(glm::vec2(p.x - 20.0f, p.z - 20.0f));
        EXPECT_GT(out - half, 48.0f) << object->GetName();
        EXPECT_LT(out + half, 86.0f) << object->GetName();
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
    EXPECT_EQ(ShownTowers(scene), 0);
    // The skyline grows by a tower per 40 points.
    JuiceManager::Instance->OnScoreGain(100);
    EXPECT_EQ(ShownTowers(scene), 2);

    // 1000 points: five trees (200 each), two lamps (500), one car (1000).
    JuiceManager::Instance->OnScoreGain(1000);
    EXPECT_EQ(ShownProps(scene), 8);
    EXPECT_EQ(ShownTowers(scene), 25);
    // A five-block single-coloured bracket sends a flock up; one of eight sets off every firework.
    JuiceManager::Instance->OnHeightGain(5);
    EXPECT_EQ(ShownProps(scene), 9);
    JuiceManager::Instance->OnHeightGain(8);
    EXPECT_EQ(ShownProps(scene), 13);

    BoardGrowHandler::Instance->ResetBoard(nullptr, nullptr);
    run(3.0);
    EXPECT_EQ(ShownProps(scene), 0);
    EXPECT_EQ(ShownTowers(scene), 0);
    hr::test::ClearLinks();
}

}  // namespace
