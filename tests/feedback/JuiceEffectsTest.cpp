// A firework show of the juice: the shell rises alone, the sparks fly apart and fade out, and the
// show starts over; none of it draws on the game's random source, which a seeded game replays.
#include <gtest/gtest.h>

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
    EXPECT_LT(fireworks->shell->gameObject()->localPosition.y, 0.0f);  // still below the burst point
    for (const auto& spark : fireworks->sparks) EXPECT_FALSE(spark->visible);

    runTo(rise + burst * 0.5f);
    EXPECT_FALSE(fireworks->shell->visible);
    float spread = 0.0f;
    for (const auto& spark : fireworks->sparks) {
        EXPECT_TRUE(spark->visible);
        EXPECT_GT(spark->opacity, 0.0f);
        EXPECT_LT(spark->opacity, 1.0f);
        spread = std::max(spread, glm::length(spark->gameObject()->localPosition));
    }
    EXPECT_GT(spread, 3.0f);

    runTo(rise + burst + fireworks->restTime * 0.5f);
    for (const auto& spark : fireworks->sparks) EXPECT_FALSE(spark->visible);
    runTo(rise + burst + fireworks->restTime + rise * 0.5f);
    EXPECT_TRUE(fireworks->shell->visible);  // the next show is on its way up

    EXPECT_EQ(Random::Range(0, 1000000), expectedDraw);
}
