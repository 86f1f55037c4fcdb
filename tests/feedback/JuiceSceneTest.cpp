// The juice props and the skyline of the real "Game" scene: hidden at start, shown by points and tall
// brackets, and hidden again once a board reset has shrunk the board away.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "board/BoardGrowHandler.h"
#include "buildings/BracketLogic.h"
#include "content/Scenes.h"
#include "feedback/JuiceManager.h"
#include "input/CameraSettings.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "production/BuildingGenerator.h"

using namespace hr;

namespace {

void RunFor(Scene& scene, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) scene.Frame(1.0f / 60.0f);
}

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

// The real "Game" scene on a fresh store, settled for a few seconds.
void OpenGame(Scene& scene) {
    SettingsStore::Instance()->DeleteAll();
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    RunFor(scene, 3.0);
}

TEST(JuiceScene, PropsAppearWithProgressAndVanishOnReset) {
    Scene scene;
    OpenGame(scene);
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
    RunFor(scene, 3.0);
    EXPECT_EQ(ShownProps(scene), 0);
    EXPECT_EQ(ShownTowers(scene), 0);
}

}  // namespace

// Whichever way the camera turns, no tree or lamp that shows stands over a waiting piece of the
// production line on the screen, in front of it or growing out of it from behind; the props away
// from the line stay.
TEST(JuiceScene, TreesAndLampsKeepClearOfTheProductionLine) {
    Input::SetScreenSize(540, 960);
    Scene scene;
    OpenGame(scene);
    std::vector<GameObject*> props;
    for (const auto& object : scene.Objects()) {
        const std::string& name = object->GetName();
        if (name.rfind("JuiceTree_", 0) == 0 || name.rfind("JuiceLamp_", 0) == 0) {
            object->SetActive(true);
            object->localScale = glm::vec3(1.0f);
            props.push_back(object.get());
        }
    }
    ASSERT_FALSE(props.empty());
    ASSERT_NE(BuildingGenerator::Instance, nullptr);
    Camera* camera = CameraSettings::Instance->GetGameCam();
    int stayed = 0;
    for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        ASSERT_TRUE(ScriptHooks::TurnCamera(yaw, 30.0f));
        RunFor(scene, 1.0);
        for (const Ref<GameObject>& socket : BuildingGenerator::Instance->ProductionSockets) {
            // A waiting piece's middle.
            glm::vec2 piece =
                glm::vec2(camera->WorldToScreenPoint(socket->GetPosition() + glm::vec3(0, 2, 0)));
            for (GameObject* prop : props) {
                auto* r = prop->GetComponent<MeshRenderer>();
                if (!r->visible || r->opacity < 0.5f) continue;
                // The prop's outline on the screen: a crown 2.5 round, 7 high.
                glm::vec2 lo(1e9f), hi(-1e9f);
                for (glm::vec3 d : {glm::vec3(-2.5f, 0, 0), glm::vec3(2.5f, 7, 0), glm::vec3(0, 0, -2.5f),
                                    glm::vec3(0, 7, 2.5f)}) {
                    glm::vec2 p = glm::vec2(camera->WorldToScreenPoint(prop->GetPosition() + d));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                bool over = piece.x > lo.x && piece.x < hi.x && piece.y > lo.y && piece.y < hi.y;
                EXPECT_FALSE(over) << prop->GetName() << " over a piece of the line";
            }
        }
        for (GameObject* prop : props) stayed += prop->GetComponent<MeshRenderer>()->visible ? 1 : 0;
    }
    EXPECT_GT(stayed, static_cast<int>(props.size()) * 24 * 3 / 4) << "most props stay in view";
}
