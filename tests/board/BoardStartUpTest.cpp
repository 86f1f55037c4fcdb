// The real "Game" scene: the board starts collapsed, grows 1.2 s after start and ends grown.
#include <gtest/gtest.h>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "content/Scenes.h"
#include "content/Tuning.h"
#include "platform/Scene.h"

using namespace hr;

TEST(BoardStartUp, GrowsAfterTheStartDelay) {
    Scene scene;
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    BoardGrowHandler* handler = BoardGrowHandler::Instance;
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(GridManager::Instance, nullptr);
    const float dt = 1.0f / 60.0f;
    auto runUntil = [&](double t) {
        while (scene.Time() < t) scene.Frame(dt);
    };
    runUntil(1.1);
    EXPECT_FALSE(handler->IsBoardGrown());
    EXPECT_FALSE(handler->IsBoardInTransition());
    EXPECT_FALSE(handler->gameObject()->ActiveSelf());
    runUntil(1.3);
    EXPECT_TRUE(handler->IsBoardInTransition());
    runUntil(1.2 + tuning::BoardGrow + 0.1);
    EXPECT_TRUE(handler->IsBoardGrown());
    EXPECT_EQ(handler->gameObject()->localScale, glm::vec3(1.0f));
    EXPECT_EQ(GridManager::Instance->GetGroundFields().size(), 25u);
}
