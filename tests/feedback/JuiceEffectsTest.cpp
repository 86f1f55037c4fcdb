// A firework show of the juice: the shell rises alone, the sparks fly apart and fade out, and the
// show starts over; none of it draws on the game's random source, which a seeded game replays.
#include <gtest/gtest.h>

#include "feedback/JuiceSkyline.h"
#include "platform/Camera.h"
#include "platform/Renderers.h"

#include <glm/glm.hpp>

#include "feedback/JuiceEffects.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "rules/Random.h"

using namespace hr;

TEST(JuiceEffects, FireworkRisesBurstsFadesAndStartsOver) {
    Scene scene;
    GameObject* show = scene.CreateObject("Show");
    show->SetActive(false);
    auto* fireworks = show->AddComponent<JuiceFireworkShow>();
    fireworks->shell = scene.CreateObject("Shell", show)->AddComponent<MeshRenderer>();
    for (int i = 0; i < 6; ++i)
        fireworks->sparks.emplace_back(scene.CreateObject("Spark", show)->AddComponent<MeshRenderer>());
    Random::Seed(77);
    const int expectedDraw = [] {
        Random::Seed(77);
        return Random::Range(0, 1000000);
    }();
    Random::Seed(77);

    show->SetActive(true);
    auto runTo = [&](float seconds) {
        while (scene.Time() < seconds) scene.Frame(1.0f / 60.0f);
    };
    const float rise = fireworks->riseTime, burst = fireworks->burstTime;
    runTo(rise * 0.5f);
    EXPECT_TRUE(fireworks->shell->visible);
    EXPECT_LT(fireworks->shell->gameObject()->localPosition.Get().y, 0.0f);  // still below the burst point
    for (const auto& spark : fireworks->sparks) EXPECT_FALSE(spark->visible);

    runTo(rise + burst * 0.5f);
    EXPECT_FALSE(fireworks->shell->visible);
    float spread = 0.0f;
    for (const auto& spark : fireworks->sparks) {
        EXPECT_TRUE(spark->visible);
        EXPECT_GT(spark->opacity, 0.0f);
        EXPECT_LT(spark->opacity, 1.0f);
        spread = std::max(spread, glm::length(spark->gameObject()->localPosition.Get()));
    }
    EXPECT_GT(spread, 3.0f);

    runTo(rise + burst + fireworks->restTime * 0.5f);
    for (const auto& spark : fireworks->sparks) EXPECT_FALSE(spark->visible);
    runTo(rise + burst + fireworks->restTime + rise * 0.5f);
    EXPECT_TRUE(fireworks->shell->visible);  // the next show is on its way up

    EXPECT_EQ(Random::Range(0, 1000000), expectedDraw);
}

// The skyline keeps to the far side: a tower between the camera and the board fades out over a few
// frames and comes back once the camera has turned round.
TEST(JuiceSkyline, TowersOnTheCamerasSideFadeAndComeBack) {
    hr::Scene scene;
    hr::GameObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<hr::Camera>();
    cam->SetPosition({0.0f, 60.0f, -120.0f});
    auto* skyline = scene.CreateObject("Skyline")->AddComponent<hr::JuiceSkyline>();
    struct Case {
        const char* name;
        glm::vec3 at;
        float wanted;
    };
    const Case cases[] = {{"near", {0.0f, 0.0f, -70.0f}, 0.0f},
                          {"near side", {40.0f, 0.0f, -60.0f}, 0.0f},
                          {"side", {70.0f, 0.0f, 0.0f}, 1.0f},
                          {"far", {0.0f, 0.0f, 70.0f}, 1.0f}};
    std::vector<hr::MeshRenderer*> renderers;
    for (const Case& c : cases) {
        hr::GameObject* tower = scene.CreateObject(c.name);
        tower->SetPosition(c.at);
        renderers.push_back(tower->AddComponent<hr::MeshRenderer>());
        skyline->towers.emplace_back(renderers.back());
        EXPECT_EQ(skyline->WantedOpacity(c.at, cam->GetPosition()), c.wanted) << c.name;
    }
    scene.Frame(1.0f / 60.0f);
    EXPECT_GT(renderers[0]->opacity, 0.5f) << "a fade, not a cut";
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    for (size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->opacity, cases[i].wanted) << cases[i].name;
        EXPECT_EQ(renderers[i]->visible, cases[i].wanted > 0.0f) << cases[i].name;
    }
    cam->SetPosition({0.0f, 60.0f, 120.0f});  // turned half round
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderers[0]->opacity, 1.0f);
    EXPECT_TRUE(renderers[0]->visible);
    EXPECT_EQ(renderers[3]->opacity, 0.0f);
}
