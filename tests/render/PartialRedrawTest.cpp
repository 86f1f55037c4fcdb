// A frame in which only a few meshes moved is redrawn only where they were and are, with their
// shadows: what reaches the window must match a whole redraw of the same frame, with and without
// multisampling, and must not when the redrawn rectangles are cut short.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

#include "GlContext.h"
#include "content/Meshes.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/PixelRect.h"
#include "platform/render/SceneLight.h"

namespace hr {
namespace {

constexpr int kWidth = 180, kHeight = 320;
constexpr int kFrames = 12;

std::vector<unsigned char> WindowPixels() {
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Pixels whose colour differs by more than `tolerance` in any channel.
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > tolerance) {
                ++n;
                break;
            }
    return n;
}

// A board on painted ground under a see-through pane, a tower and a roof that bobs and turns on it, a bird
// circling high above whose shadow crosses the board, and a spark that comes and goes: looping decoration on
// an otherwise still screen. Where the redrawn rectangles overlap, the pane must still be blended once.
struct IdleScene {
    Scene scene;
    GameObject* roof = nullptr;
    GameObject* bird = nullptr;
    GameObject* spark = nullptr;
    MeshPtr idleBlock = meshes::Block(true);

    IdleScene() {
        GameObject* cam = scene.CreateObject("Camera");
        cam->AddComponent<Camera>();
        cam->localPosition = {0, 40, -60};
        cam->LookAt({0, 4, 0});
        scene.CreateObject("Sun")->AddComponent<SceneLight>();
        // Painted ground: unlit, so the bird's shadow takes nothing of it into the damage.
        GameObject* ground = scene.CreateObject("Ground");
        auto* painted = ground->AddComponent<MeshRenderer>();
        painted->mesh = meshes::Cube();
        painted->material = std::make_shared<Material>();
        painted->material->unlit = true;
        painted->material->color = {0.5f, 0.7f, 0.4f, 1.0f};
        ground->localPosition = {0, -2.0f, 0};
        ground->localScale = glm::vec3(120.0f, 4.0f, 120.0f);
        scene.CreateObject("Plinth")->AddComponent<MeshRenderer>()->mesh = meshes::BoardPlinth();
        GameObject* pane = scene.CreateObject("Pane");
        auto* glass = pane->AddComponent<MeshRenderer>();
        glass->mesh = meshes::Cube();
        glass->opacity = 0.5f;
        pane->localPosition = {0, 2.5f, 0};
        pane->localScale = glm::vec3(30.0f, 0.2f, 30.0f);
        for (int floor = 0; floor < 3; ++floor) {
            GameObject* block = scene.CreateObject("Block");
            block->AddComponent<MeshRenderer>()->mesh = floor > 0 ? idleBlock : meshes::Block(false);
            block->localPosition = {0, 0.4f + 3.2f * static_cast<float>(floor), 0};
        }
        roof = scene.CreateObject("Roof");
        roof->AddComponent<MeshRenderer>()->mesh = meshes::Roof(3);
        bird = scene.CreateObject("Bird");
        bird->AddComponent<MeshRenderer>()->mesh = meshes::Cube();
        bird->localScale = glm::vec3(1.5f, 0.4f, 2.5f);
        Pose(0);
    }
    void Pose(int frame) {
        float t = static_cast<float>(frame);
        roof->localPosition = {0, 10.0f + 0.3f * std::sin(t * 0.7f), 0};
        roof->localRotation = glm::angleAxis(0.05f * t, glm::vec3(0, 1, 0));
        float a = 0.12f * t;
        bird->localPosition = {14.0f * std::cos(a), 22.0f, 14.0f * std::sin(a)};
        bird->localRotation = glm::angleAxis(-a, glm::vec3(0, 1, 0));
        if (frame == 3) {
            // In the tower's group, behind it: the order of the groups stays as it was.
            spark = scene.CreateObject("Spark");
            spark->AddComponent<MeshRenderer>()->mesh = idleBlock;
            spark->localPosition = {6, 14, 10};
            spark->localScale = glm::vec3(0.3f);
        } else if (frame == 8) {
            scene.Destroy(spark);
        }
    }
};

struct Case {
    const char* msaa;
    const char* name;
};

class PartialRedrawTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        setenv("HIGHRISE_MSAA", GetParam().msaa, 1);
        Input::SetScreenSize(kWidth, kHeight);
        _gl = std::make_unique<test::GlContext>(kWidth, kHeight);
        ASSERT_TRUE(_gl->Ok()) << _gl->Error();
        _partial = Renderer::Create();
        _whole = Renderer::Create();
        ASSERT_NE(_partial, nullptr);
        ASSERT_NE(_whole, nullptr);
    }
    void TearDown() override {
        _partial.reset();
        _whole.reset();
        _gl.reset();
        unsetenv("HIGHRISE_MSAA");
    }
    GlesRenderer& Partial() { return static_cast<GlesRenderer&>(*_partial); }

    // Runs the idle motion, each frame drawn in part by one renderer and whole by the other; returns
    // the most pixels that differed in any frame.
    int WorstFrame(int* partialFrames, int* overlapFrames = nullptr) {
        IdleScene idle;
        int worst = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            idle.Pose(frame);
            idle.scene.Frame(1.0f / 30.0f);
            EXPECT_TRUE(_partial->RenderIfChanged(idle.scene, kWidth, kHeight, true));
            std::vector<unsigned char> part = WindowPixels();
            if (!Partial().LastDamage().empty()) {
                ++*partialFrames;
                int area = 0;
                for (const PixelRect& r : Partial().LastDamage()) area += r.Area();
                EXPECT_LT(area, kWidth * kHeight / 2) << "frame " << frame << " redrew most of the screen";
                const std::vector<PixelRect>& d = Partial().LastDamage();
                bool overlap = false;
                for (size_t a = 0; a < d.size(); ++a)
                    for (size_t b = a + 1; b < d.size(); ++b) overlap = overlap || d[a].Overlaps(d[b]);
                if (overlapFrames && overlap) ++*overlapFrames;
            }
            _whole->Render(idle.scene, kWidth, kHeight);
            std::vector<unsigned char> whole = WindowPixels();
            worst = std::max(worst, Differing(part, whole, 2));
        }
        return worst;
    }

    std::unique_ptr<test::GlContext> _gl;
    std::unique_ptr<Renderer> _partial, _whole;
};

TEST_P(PartialRedrawTest, MatchesAWholeRedrawOverFramesOfIdleMotion) {
    int partialFrames = 0, overlapFrames = 0;
    EXPECT_EQ(WorstFrame(&partialFrames, &overlapFrames), 0);
    // The bird passes the tower in depth: the groups keep their order, so that is no whole frame.
    EXPECT_EQ(partialFrames, kFrames - 1) << "every idle frame after the first is drawn in part";
    EXPECT_GT(overlapFrames, 0) << "some frame's rectangles overlap";
}

TEST_P(PartialRedrawTest, DiffersWhenTheDamageIsCutShort) {
    Partial().ShrinkDamage(3);
    int partialFrames = 0;
    EXPECT_GT(WorstFrame(&partialFrames), 20) << "the comparison sees a damage three pixels too small";
    EXPECT_GE(partialFrames, kFrames / 2);
}

INSTANTIATE_TEST_SUITE_P(Samples, PartialRedrawTest,
                         ::testing::Values(Case{"1", "OneSampleWithFxaa"}, Case{"4", "Multisampled"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Merged rectangles are few, cover every one that went in, and stay apart where a union would
// redraw far more than both (a cross stays a cross: the stencil lets them overlap).
TEST(DamageRects, MergedRectanglesAreFewAndCoverTheirInputs) {
    std::mt19937 random(7);
    std::vector<std::vector<PixelRect>> cases = {
        {{0, 45, 100, 55}, {45, 0, 55, 100}},                   // a cross: its union is far larger than both
        {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 25, 6}},       // a bar that a union comes to cross
        {{0, 0, 10, 10}, {50, 50, 60, 60}, {100, 0, 110, 10}},  // apart: kept apart
    };
    for (int n = 0; n < 40; ++n) {
        std::vector<PixelRect> rects;
        for (int i = 0; i < 30; ++i) {
            int x = static_cast<int>(random() % 500), y = static_cast<int>(random() % 900);
            rects.push_back(
                {x, y, x + 1 + static_cast<int>(random() % 120), y + 1 + static_cast<int>(random() % 40)});
        }
        cases.push_back(rects);
    }
    for (const std::vector<PixelRect>& in : cases) {
        std::vector<PixelRect> out = in;
        MergeRects(out, 12);
        EXPECT_LE(out.size(), 12u);
        long long inArea = 0, outArea = 0;
        for (const PixelRect& r : in) inArea += r.Area();
        for (const PixelRect& r : out) outArea += r.Area();
        if (in.size() <= 12) {
            EXPECT_LE(outArea, inArea) << "no union costs more than its parts";
        }
        for (const PixelRect& r : in) {
            bool covered = false;
            for (const PixelRect& o : out)
                covered = covered || (o.x0 <= r.x0 && o.y0 <= r.y0 && r.x1 <= o.x1 && r.y1 <= o.y1);
            EXPECT_TRUE(covered);
        }
    }
    std::vector<PixelRect> apart = cases[2];
    MergeRects(apart, 12);
    EXPECT_EQ(apart.size(), 3u);
    std::vector<PixelRect> cross = cases[0];
    MergeRects(cross, 12);
    EXPECT_EQ(cross.size(), 2u);
}

}  // namespace
}  // namespace hr
