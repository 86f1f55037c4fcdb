// Nearest-hit ray casts through the camera, and the transform maths they rely on.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

using namespace hr;

namespace {
struct PickingFixture : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;

    void SetUp() override {
        Input::SetScreenSize(1000, 2000);
        GameObject* c = scene.CreateObject("Camera");
        c->localPosition = {0, 0, -50};
        c->LookAt({0, 0, 0});
        camera = c->AddComponent<Camera>();
    }
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(2.0f)) {
        GameObject* o = scene.CreateObject(name);
        o->localPosition = position;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    std::string HitName(glm::vec2 screen) {
        RaycastHit hit;
        if (!Physics::Raycast(camera->ScreenPointToRay(screen), hit)) return "none";
        return hit.collider->gameObject()->GetName();
    }
};
}  // namespace

TEST_F(PickingFixture, NearestOfBoxesInLineSkipsDisabledAndInactive) {
    // Listed far first, so only the distance can make the near one win.
    Box("far", {0, 0, 20});
    BoxCollider* near = Box("near", {0, 0, 0});
    glm::vec2 centre(500, 1000);
    EXPECT_EQ(HitName(centre), "near");

    near->colliderEnabled = false;
    EXPECT_EQ(HitName(centre), "far");
    near->colliderEnabled = true;
    near->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(centre), "far");
    near->gameObject()->SetActive(true);
    near->SetEnabled(false);
    EXPECT_EQ(HitName(centre), "far");
    near->SetEnabled(true);
    scene.Destroy(near->gameObject());  // destroy requested: no longer pickable in this frame
    EXPECT_EQ(HitName(centre), "far");
}

TEST_F(PickingFixture, HitDistanceAndOffCentrePointsThroughTheCamera) {
    Box("box", {0, 0, 0}, {10, 10, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({500, 1000}), hit));
    // Rays start on the near plane, half a unit in front of the camera.
    EXPECT_NEAR(hit.distance, 44.5f, 1e-2f);
    EXPECT_NEAR(hit.point.z, -5.0f, 1e-2f);
    // A point that projects onto the box hits it; the screen corner misses.
    glm::vec3 corner = camera->WorldToScreenPoint({4, 4, -5});
    EXPECT_EQ(HitName({corner.x, corner.y}), "box");
    EXPECT_EQ(HitName({0, 0}), "none");
    // World up is screen up.
    EXPECT_LT(corner.y, 1000.0f);
}

TEST_F(PickingFixture, RotatedScaledParentAndBoxBehindTheRay) {
    GameObject* parent = scene.CreateObject("parent");
    parent->localPosition = {0, 0, 10};
    parent->localScale = glm::vec3(3.0f);
    parent->SetLocalEulerAngles({0, 45, 0});
    GameObject* child = scene.CreateObject("child", parent);
    child->AddComponent<BoxCollider>()->size = glm::vec3(2.0f);
    Box("behind", {0, 0, -80});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({500, 1000}), hit));
    EXPECT_EQ(hit.collider->gameObject(), child);
    // A box scaled 3x and turned 45 degrees: its corner edge faces the camera at 3 * sqrt(2) from the centre.
    EXPECT_NEAR(hit.distance, 59.5f - 3.0f * std::sqrt(2.0f), 1e-2f);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    const glm::vec3 cases[] = {{0, 0, 0},       {30, 45, 10}, {15, 300, 0}, {90, 0, 0},
                               {89.5f, 30, 10}, {350, 10, 5}, {0, 359, 0},  {60, 180, 270}};
    for (glm::vec3 set : cases) {
        o->SetLocalEulerAngles(set);
        glm::vec3 got = o->GetLocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        // Same rotation, read back as the same angles when the pitch is in (-90, 90).
        glm::quat a = o->localRotation;
        o->SetLocalEulerAngles(got);
        EXPECT_GT(std::fabs(glm::dot(a, o->localRotation.Get())), 0.99999f)
            << set.x << " " << set.y << " " << set.z;
        if (set.x != 90.0f) {
            for (int i = 0; i < 3; ++i) {
                float diff = std::fmod(std::fabs(got[i] - set[i]), 360.0f);
                EXPECT_LT(std::min(diff, 360.0f - diff), 0.05f)
                    << "axis " << i << " of " << set.x << " " << set.y << " " << set.z;
            }
        }
    }
}

TEST(Transforms, WorldPlacementThroughParents) {
    Scene scene;
    GameObject* parent = scene.CreateObject("p");
    parent->localPosition = {10, 0, 0};
    parent->SetLocalEulerAngles({0, 90, 0});
    GameObject* child = scene.CreateObject("c", parent);
    child->SetPosition({10, 0, 5});
    EXPECT_NEAR(glm::length(child->GetPosition() - glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    child->SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(child->GetEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(child->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    // Reparenting with worldPositionStays keeps the world placement.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(glm::length(child->GetPosition() - glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    child->LookAt({10, 0, 50});
    EXPECT_NEAR(glm::length(child->Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}
