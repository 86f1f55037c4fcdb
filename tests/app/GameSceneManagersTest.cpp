// The "Game" scene holds every manager the game's components reach; the check names what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "app/ScriptRunner.h"
#include "board/GridManager.h"
#include "content/Scenes.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "records/HighScoreManager.h"
#include "records/LeaderBoards.h"
#include "records/UndoManager.h"
#include "soak/SoakHost.h"
#include "solver/SolverServer.h"
#include "support/Managers.h"
#include "tutorial/TutorialManager.h"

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

// Takes the scene's manager of this kind out, as scene data that left it out would.
template <class T>
void Remove(Scene& scene) {
    scene.Destroy(scene.FindComponent<T>());
}

TEST(GameSceneManagers, TheCheckFailsNamingExactlyTheManagersTaken) {
    struct Case {
        std::function<void(Scene&)> remove;
        std::string named;
    };
    const Case cases[] = {
        {Remove<SolverServer>, "SolverServer"},
        {Remove<GridManager>, "GridManager"},
        {Remove<TutorialManager>, "TutorialManager"},
        {[](Scene& s) {
             Remove<UndoManager>(s);
             Remove<HighScoreManager>(s);
             Remove<LeaderBoards>(s);
         },
         "HighScoreManager, LeaderBoards, UndoManager"},
    };
    SettingsStore::Instance()->DeleteAll();
    for (const Case& c : cases) {
        Scene scene;
        test_support::OpenGameScene(scene);
        EXPECT_NO_THROW(RequireGameManagers(scene));
        c.remove(scene);
        scene.FlushDestroyed();
        try {
            RequireGameManagers(scene);
            ADD_FAILURE() << "the check passed without " << c.named;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "the \"Game\" scene has no " + c.named);
        }
    }
    ScriptHooks::Clear();
    SettingsStore::Instance()->DeleteAll();
}

}  // namespace
}  // namespace hr
