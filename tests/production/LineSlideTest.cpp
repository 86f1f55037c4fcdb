// The production line moving on in the real "Game" scene: the pieces glide up from where they stood, the
// new one grows in at the back, and a piece taken off the line mid-glide is no longer moved by it.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "production/BuildingGenerator.h"
#include "production/LineSlide.h"

using namespace hr;

namespace {
float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}
}  // namespace

TEST(LineSlide, PiecesGlideToTheirNewSocketsAndTheNewOneGrowsIn) {
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    Scene scene;
    RegisterScenes(scene);
    scene.LoadSceneNow("Game");
    for (int i = 0; i < 300; ++i) scene.Frame(1.0f / 60.0f);
    BuildingGenerator* line = BuildingGenerator::Instance;
    ASSERT_NE(line, nullptr);
    line->Show(false);  // as when a session opens
    scene.Frame(1.0f / 60.0f);
    std::vector<GameObject*> before = line->GetAllItemsOnProductionLine();
    ASSERT_GE(before.size(), 3u);
    const glm::vec3 secondWas = before[1]->GetPosition();
    const glm::vec3 frontSocket = line->ProductionSockets[0]->GetPosition();
    ASSERT_GT(Distance(secondWas, frontSocket), 0.1f);

    GameObject* taken = line->GetNextItem();
    ASSERT_EQ(taken, before[0]);
    std::vector<GameObject*> after = line->GetAllItemsOnProductionLine();
    EXPECT_EQ(after[0], before[1]);
    EXPECT_LT(Distance(after[0]->GetPosition(), secondWas), 1e-3f) << "it starts where it stood";
    EXPECT_LT(after.back()->localScale.Get().x, 0.05f) << "the new piece starts small";

    scene.Frame(LineSlide::Duration * 0.5f);
    const float halfway = Distance(after[0]->GetPosition(), frontSocket);
    EXPECT_GT(halfway, 1e-3f);
    EXPECT_LT(halfway, Distance(secondWas, frontSocket));

    // The second piece is taken mid-glide, as a quick player does: the line leaves it where it is put.
    GameObject* quick = line->GetNextItem();
    ASSERT_EQ(quick, after[0]);
    quick->SetParent(nullptr);
    quick->localPosition = glm::vec3(5.0f, 0.0f, 0.0f);
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(quick->localPosition, glm::vec3(5.0f, 0.0f, 0.0f));
    std::vector<GameObject*> rest = line->GetAllItemsOnProductionLine();
    for (size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Distance(rest[i]->GetPosition(), line->ProductionSockets[i]->GetPosition()), 1e-4f);
        EXPECT_NEAR(rest[i]->localScale.Get().x, 1.0f, 1e-5f);
    }
    scene.Destroy(taken);
    scene.Destroy(quick);
}
