// The "Game" scene holds every manager the game's components reach; the check names what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScriptRunner.h"
#include "content/Scenes.h"
#include "platform/Scene.h"
#include "soak/SoakHost.h"

namespace hr {
namespace {

TEST(GameSceneManagers, AnEmptySceneLacksEveryOneAndTheGameSceneNone) {
    Scene empty;
    const std::string missing = MissingGameManagers(empty);
    for (const char* name : {"SolverServer", "BuildingGenerator", "HighScoreManager", "TutorialManager",
                             "GridManager", "ReplayPlayer", "UndoManager"})
        EXPECT_NE(missing.find(name), std::string::npos) << name << " in: " << missing;

    const std::string store = testing::TempDir() + "game_scene_managers.db";
    std::filesystem::remove(store);
    soak::SoakHost host(store, 0.1);
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.Parse("settle\n", error)) << error;
    std::ostringstream out;
    ASSERT_EQ(runner.Run(host, out), ScriptRunner::Done);
    EXPECT_EQ(MissingGameManagers(host.GetScene()), "");
}

}  // namespace
}  // namespace hr
