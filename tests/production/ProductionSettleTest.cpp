// `settle` waits for the production line's show delay, so a script never sees an empty line.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "production/BuildingGenerator.h"

using namespace hr;

namespace {
// Loads the real Game scene, lets it come to rest, then starts a delayed Show and checks that the
// production line is listed as unsettled until the delay has passed; Waits looks up one named
// check in that list.
bool Waits(const char* check) {
    auto unsettled = ScriptHooks::Unsettled();
    return std::find(unsettled.begin(), unsettled.end(), check) != unsettled.end();
}
}  // namespace

TEST(ProductionSettle, ShowDelayHoldsSettleUntilTheLineIsShown) {
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    Scene scene;
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    // Five seconds of frames let the scene's own opening finish, so the later wait comes from the
    // Show call alone.
    for (int i = 0; i < 300; ++i) scene.Frame(1.0f / 60.0f);
    ASSERT_NE(BuildingGenerator::Instance, nullptr);
    EXPECT_FALSE(Waits("production line"));

    BuildingGenerator::Instance->Show(true);
    EXPECT_TRUE(Waits("production line"));
    for (int i = 0; i < 40; ++i) scene.Frame(1.0f / 60.0f);  // 0.67 s, past the 0.5 s delay
    EXPECT_FALSE(Waits("production line"));
    ASSERT_FALSE(BuildingGenerator::Instance->ProductionLines.empty());
    EXPECT_TRUE(BuildingGenerator::Instance->ProductionLines.front()->ActiveSelf());
}
