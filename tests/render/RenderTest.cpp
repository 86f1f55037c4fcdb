// Renders the showcase board under the offscreen driver and checks what needs no reference image.
// With HIGHRISE_SCREENSHOT_DIR set, the theme test also writes one screenshot per theme there.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "GlContext.h"
#include "content/Meshes.h"
#include "content/RenderTestScene.h"
#include "content/Themes.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/PostEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneLight.h"

namespace hr {
namespace {

constexpr int kWidth = 270, kHeight = 480;

struct Frame {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    glm::vec3 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const unsigned char* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean of a small square, so one anti-aliased edge pixel does not decide a check.
    glm::vec3 Around(glm::vec2 p, int r = 2) const {
        glm::vec3 sum(0.0f);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                sum += At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        return sum / static_cast<float>((2 * r + 1) * (2 * r + 1));
    }
};

glm::vec3 Chroma(glm::vec3 c) {
    return c / std::max(c.r + c.g + c.b, 1e-3f);
}

// llvmpipe and friends draw with one sample and the FXAA pass unless told otherwise.
bool SoftwareDriver() {
    std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

// An unlit square turned by 27 degrees, its edges across the pixel grid, before a camera with the
// post-effects (returned) and a plain background.
PostEffects* TiltedSquare(Scene& scene, glm::vec4 background, glm::vec4 color) {
    GameObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<Camera>()->clearColor = background;
    auto* post = cam->AddComponent<PostEffects>();
    cam->localPosition = {0, 0, -4};
    cam->LookAt({0, 0, 0});
    GameObject* box = scene.CreateObject("Box");
    box->SetLocalEulerAngles({0, 0, 27});
    auto* r = box->AddComponent<MeshRenderer>();
    r->mesh = meshes::Quad();
    auto material = std::make_shared<Material>();
    material->unlit = true;
    material->color = color;
    r->material = material;
    return post;
}

class RenderTest : public test::RendererTest {
protected:
    RenderTest() : RendererTest(kWidth, kHeight) {}
    Frame Render(Scene& scene, int w = kWidth, int h = kHeight) {
        _renderer->Render(scene, w, h);
        Frame f;
        EXPECT_TRUE(_renderer->ReadLastFrame(f.rgba, f.width, f.height));
        return f;
    }
};

TEST_F(RenderTest, EveryThemeShowsALitBoardWithItsGroundColour) {
    const char* dir = std::getenv("HIGHRISE_SCREENSHOT_DIR");
    for (int theme = 0; theme < kThemeCount; ++theme) {
        SCOPED_TRACE(GetThemeLook(theme).displayName);
        Scene scene;
        RenderTestSceneOptions options;
        options.theme = theme;
        Camera* camera = BuildRenderTestScene(scene, options);
        Frame f = Render(scene);

        // Not blank: many pixels differ clearly from the top-left background pixel.
        glm::vec3 corner = f.At(0, 0);
        int differing = 0;
        for (int y = 0; y < f.height; y += 4)
            for (int x = 0; x < f.width; x += 4)
                if (glm::length(f.At(x, y) - corner) > 0.08f) ++differing;
        EXPECT_GT(differing, (f.width / 4) * (f.height / 4) / 5);

        // The empty front tile shows the theme's ground colour: compare the hue of the ground colour
        // under the theme's sky and sun (brightness depends on the angle, hue hardly).
        const ThemeLook& look = GetThemeLook(theme);
        glm::vec3 ground = glm::vec3(look.ground->color) * (look.light.skyColor + look.light.color * 0.9f) +
                           look.ground->emissive;
        glm::vec3 sp = camera->WorldToScreenPoint(RenderTestTileTop(0, 0));
        ASSERT_GT(sp.z, 0.0f);
        glm::vec3 seen = f.Around(glm::vec2(sp));
        EXPECT_LT(glm::length(Chroma(seen) - Chroma(ground)), 0.04f)
            << "seen " << seen.r << "," << seen.g << "," << seen.b;
        // And it is the tile that shows there: without it the pixel changes.
        GameObject* tile = scene.FindObject("Ground_1");
        ASSERT_NE(tile, nullptr);
        tile->GetComponent<MeshRenderer>()->visible = false;
        Frame without = Render(scene);
        EXPECT_GT(glm::length(without.Around(glm::vec2(sp)) - seen), 0.05f);
        tile->GetComponent<MeshRenderer>()->visible = true;
        Render(scene);

        if (dir) {
            std::string name = GetThemeLook(theme).displayName;
            std::replace(name.begin(), name.end(), ' ', '_');
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            Input::SetScreenSize(540, 960);
            _renderer->Render(scene, 540, 960);
            EXPECT_TRUE(_renderer->SaveScreenshot(std::string(dir) + "/" + name + ".png"));
            Input::SetScreenSize(kWidth, kHeight);
        }
    }
}

TEST_F(RenderTest, FullBoardStaysUnderSixtyDrawCallsAndDoesNotGrowWithHeight) {
    int calls[2] = {0, 0};
    const int floors[2] = {3, 12};
    const char* dir = std::getenv("HIGHRISE_SCREENSHOT_DIR");
    for (int i = 0; i < 2; ++i) {
        Scene scene;
        RenderTestSceneOptions options;
        options.fullBoard = true;
        options.floors = floors[i];
        options.gui = false;
        BuildRenderTestScene(scene, options);
        _renderer->Render(scene, kWidth, kHeight);
        calls[i] = _renderer->LastDrawCalls();
        if (dir && i == 1) {
            Input::SetScreenSize(540, 960);
            _renderer->Render(scene, 540, 960);
            EXPECT_TRUE(_renderer->SaveScreenshot(std::string(dir) + "/full_board.png"));
            Input::SetScreenSize(kWidth, kHeight);
        }
    }
    EXPECT_LT(calls[1], 60);
    EXPECT_GT(calls[1], 0);
    EXPECT_EQ(calls[0], calls[1]) << "draw calls must not depend on the number of floors";
}

// A block in front of an empty tile, hidden in each of the ways a renderer can be switched off.
TEST_F(RenderTest, HiddenRenderersAreNotDrawn) {
    enum class Hide { None, Invisible, Disabled, Inactive, ParentInactive };
    const struct {
        Hide hide;
        bool expectBlock;
    } cases[] = {{Hide::None, true},
                 {Hide::Invisible, false},
                 {Hide::Disabled, false},
                 {Hide::Inactive, false},
                 {Hide::ParentInactive, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hide));
        Scene scene;
        RenderTestSceneOptions options;
        options.gui = false;
        Camera* camera = BuildRenderTestScene(scene, options);
        GameObject* holder = scene.CreateObject("Holder");
        GameObject* o = scene.CreateObject("Blocker", holder);
        o->localPosition = RenderTestTileTop(0, 0);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = meshes::Block(false);
        auto red = std::make_shared<Material>();
        red->color = {1, 0, 0, 1};
        red->unlit = true;
        r->material = red;
        switch (c.hide) {
            case Hide::None:
                break;
            case Hide::Invisible:
                r->visible = false;
                break;
            case Hide::Disabled:
                r->SetEnabled(false);
                break;
            case Hide::Inactive:
                o->SetActive(false);
                break;
            case Hide::ParentInactive:
                holder->SetActive(false);
                break;
        }
        Frame f = Render(scene);
        glm::vec3 sp = camera->WorldToScreenPoint(RenderTestTileTop(0, 0) + glm::vec3(0, 1.6f, 0));
        glm::vec3 seen = f.Around(glm::vec2(sp));
        bool red_ = seen.r > 0.9f && seen.g < 0.1f && seen.b < 0.1f;
        EXPECT_EQ(red_, c.expectBlock) << seen.r << "," << seen.g << "," << seen.b;
    }
}

// The windowed block's blend shape: at weight 100 the wall is flat and whole, so the block looks like
// the plain one; at weight 0 the windows are in and the picture differs.
TEST_F(RenderTest, WindowBlendShapeClosesToThePlainBlock) {
    auto renderBlock = [&](bool windowed, float weight) {
        Scene scene;
        GameObject* cam = scene.CreateObject("Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->clearColor = {0, 0, 0, 1};
        cam->localPosition = {13, 11, 17};
        cam->LookAt({0, 1.6f, 0});
        GameObject* o = scene.CreateObject("Block");
        MeshRenderer* r = nullptr;
        if (windowed) {
            auto* s = o->AddComponent<SkinnedMeshRenderer>();
            s->blendShapeWeight = weight;
            r = s;
        } else {
            r = o->AddComponent<MeshRenderer>();
        }
        r->mesh = meshes::Block(windowed);
        r->material = GetThemeLook(0).families[1].plain;
        return Render(scene);
    };
    // Pixels that differ clearly (rounding of the shading between the two meshes does not count).
    auto difference = [](const Frame& a, const Frame& b) {
        int count = 0;
        for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k) d += std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
            if (d > 30) ++count;
        }
        return count;
    };
    Frame plain = renderBlock(false, 0.0f);
    Frame closed = renderBlock(true, 100.0f);
    Frame open = renderBlock(true, 0.0f);
    Frame half = renderBlock(true, 50.0f);
    EXPECT_LT(difference(plain, closed), 20);
    EXPECT_GT(difference(plain, open), 500);
    // Half way the windows are part open: unlike both ends.
    EXPECT_GT(difference(half, open), 100);
    EXPECT_GT(difference(half, closed), 100);
}

TEST_F(RenderTest, FrameFollowsTheSizeOfEachRender) {
    Scene scene;
    BuildRenderTestScene(scene, {});
    const glm::ivec2 sizes[] = {{kWidth, kHeight}, {kHeight, kWidth}, {100, 100}};
    for (glm::ivec2 s : sizes) {
        Frame f = Render(scene, s.x, s.y);
        EXPECT_EQ(f.width, s.x);
        EXPECT_EQ(f.height, s.y);
    }
}

TEST_F(RenderTest, ScreenshotWritesPngAndReportsFailures) {
    LogCapture log;
    EXPECT_FALSE(_renderer->SaveScreenshot("/tmp/highrise_never.png")) << "no frame yet";
    Scene scene;
    BuildRenderTestScene(scene, {});
    _renderer->Render(scene, kWidth, kHeight);
    std::string path = ::testing::TempDir() + "highrise_render_test.png";
    ASSERT_TRUE(_renderer->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(_renderer->SaveScreenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(log.Contains("could not be written"));
}

// Uploads are cached by address and version: a changed texture shows once its version is bumped.
TEST_F(RenderTest, ChangedTexturesShowAfterTheirVersionIsBumped) {
    Scene scene;
    GameObject* o = scene.CreateObject("Background");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->screenBackground = true;
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 2;
    texture->rgba.assign(16, 0);
    auto fill = [&](unsigned char r, unsigned char g) {
        for (size_t i = 0; i < 16; i += 4)
            texture->rgba[i] = r, texture->rgba[i + 1] = g, texture->rgba[i + 3] = 255;
    };
    fill(255, 0);
    sprite->sprite = texture;
    glm::vec3 c = Render(scene).At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 0.9f);
    fill(0, 255);
    EXPECT_GT(Render(scene).At(kWidth / 2, kHeight / 2).r, 0.9f) << "same version: the upload is reused";
    ++texture->version;
    c = Render(scene).At(kWidth / 2, kHeight / 2);
    EXPECT_LT(c.r, 0.1f);
    EXPECT_GT(c.g, 0.9f);
}

TEST_F(RenderTest, MalformedMeshesAndTexturesAreSkippedWithAWarning) {
    LogCapture log;
    Scene scene;
    BuildRenderTestScene(scene, {});
    auto bad = std::make_shared<Mesh>();
    bad->name = "Broken";
    bad->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bad->indices = {0, 1, 2, 0, 2, 7};  // the second triangle reaches past the vertices
    auto empty = std::make_shared<Mesh>();
    empty->positions = {{0, 0, 0}};
    empty->indices = {5, 6, 7};
    auto badTexture = std::make_shared<Texture>();
    badTexture->name = "Short";
    badTexture->width = badTexture->height = 64;
    badTexture->rgba.resize(10);
    auto material = std::make_shared<Material>();
    material->mainTexture = badTexture;
    for (const MeshPtr& m : {bad, empty}) {
        auto* r = scene.CreateObject("Bad")->AddComponent<MeshRenderer>();
        r->mesh = m;
        r->material = material;
    }
    Render(scene);
    EXPECT_TRUE(log.Contains("Mesh Broken: dropped triangles with indices out of range"));
    EXPECT_TRUE(log.Contains("Texture Short: pixel data does not match its size"));
    EXPECT_GT(_renderer->LastDrawCalls(), 0) << "the rest of the scene still draws";
}

// Edges of a tilted white box on black: anti-aliased (multisampling, or the FXAA pass where the frame
// has one sample) some pixels come out part covered; with both turned off none do. A driver without
// multisampling (softpipe) must get a single-sampled target, not a failed one.
TEST_F(RenderTest, EdgesAreAntiAliasedUnlessAntiAliasingIsTurnedOff) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    using Mode = PostEffects::Mode;
    const struct {
        const char* msaa;  // $HIGHRISE_MSAA
        Mode fxaa;
        bool smooth;
        bool multisampled;  // when the driver offers it
        bool warns;
    } cases[] = {
        {nullptr, Mode::Auto, true, !SoftwareDriver(), false},
        {"1", Mode::Off, false, false, false},
        {"1", Mode::Auto, true, false, false},
        {"4", Mode::Off, maxSamples > 1, true, false},
        {"4", Mode::On, true, false, false},
        {"lots", Mode::Auto, true, !SoftwareDriver(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.msaa ? c.msaa : "(unset)") + " fxaa " +
                     std::to_string(static_cast<int>(c.fxaa)));
        if (c.msaa)
            setenv("HIGHRISE_MSAA", c.msaa, 1);
        else
            unsetenv("HIGHRISE_MSAA");
        LogCapture log;
        _renderer = Renderer::Create();
        ASSERT_NE(_renderer, nullptr);
        Scene scene;
        TiltedSquare(scene, {0, 0, 0, 1}, {1, 1, 1, 1})->fxaa = c.fxaa;
        Frame f = Render(scene);
        int partial = 0, covered = 0;
        for (size_t i = 0; i + 3 < f.rgba.size(); i += 4) {
            if (f.rgba[i] > 40 && f.rgba[i] < 215) ++partial;
            if (f.rgba[i] >= 215) ++covered;
        }
        EXPECT_GT(covered, 100) << "the box is drawn whatever the anti-aliasing";
        EXPECT_EQ(partial > 20, c.smooth) << partial << " partly covered pixels";
        EXPECT_EQ(_renderer->Samples() > 1, c.multisampled && maxSamples > 1);
        EXPECT_EQ(log.Contains("HIGHRISE_MSAA must be 1 to 4"), c.warns);
    }
    unsetenv("HIGHRISE_MSAA");
}

// The blur softens edges and the vignette darkens the corners, each only while it is set: a frame
// after a blurred one is sharp again.
TEST_F(RenderTest, BlurAndVignetteShowOnlyWhileTheyAreSet) {
    setenv("HIGHRISE_MSAA", "1", 1);  // one sample everywhere, so edges without FXAA stay hard
    _renderer = Renderer::Create();
    ASSERT_NE(_renderer, nullptr);
    Scene scene;
    PostEffects* post = TiltedSquare(scene, {1, 1, 1, 1}, {0, 0, 0, 1});
    post->fxaa = PostEffects::Mode::Off;
    const struct {
        float blur, vignette;
        bool soft, darkCorners;
    } cases[] = {
        {0.0f, 0.0f, false, false}, {4.0f, 0.0f, true, false}, {0.0f, 0.0f, false, false},
        {0.0f, 1.0f, false, true},  {4.0f, 1.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("blur " + std::to_string(c.blur) + " vignette " + std::to_string(c.vignette));
        post->blur = c.blur;
        post->vignette = c.vignette;
        Frame f = Render(scene);
        // Grey pixels lie between the black box and the white sky; a hard edge has next to none. The
        // middle of the screen, where the box's edges are, is out of the vignette's reach.
        int grey = 0;
        for (int y = f.height * 3 / 10; y < f.height * 7 / 10; ++y)
            for (int x = f.width * 3 / 10; x < f.width * 7 / 10; ++x)
                if (float v = f.At(x, y).r; v > 0.15f && v < 0.85f) ++grey;
        EXPECT_EQ(grey > 200, c.soft) << grey << " grey pixels";
        EXPECT_LT(f.At(f.width / 2, f.height / 2).r, 0.1f) << "the box stays black inside";
        EXPECT_EQ(f.At(1, 1).r < 0.2f, c.darkCorners) << f.At(1, 1).r;
    }
    unsetenv("HIGHRISE_MSAA");
}

// A tall block darkens the ground where the sun's ray through its side lands, and that spot reads the
// same while the camera orbits (the light frustum follows the board, not the camera).
TEST_F(RenderTest, ShadowsFallOnTheGroundAndStayPutWhileTheCameraOrbits) {
    Scene scene;
    const ThemeLook& look = GetThemeLook(0);
    GameObject* sun = scene.CreateObject("Sun");
    auto* light = sun->AddComponent<SceneLight>();
    ApplyThemeLight(look, *light);
    auto add = [&](MeshPtr mesh, glm::vec3 at, MaterialPtr material) {
        GameObject* o = scene.CreateObject("Mesh");
        o->localPosition = at;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(material);
    };
    add(meshes::BoardPlinth(), {0, 0, 0}, look.plinth);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) add(meshes::GroundTile(), {10.0f * r, 0, 10.0f * c}, look.ground);
    for (int f = 0; f < 8; ++f) add(meshes::Block(false), {20, 0.4f + 3.2f * f, 20}, look.families[1].plain);
    // Where the ray through the block's corner edge 12 units up meets the ground.
    glm::vec3 dir = glm::normalize(light->direction);
    glm::vec3 shaded = glm::vec3(16, 12.4f, 16) + dir * (12.0f / -dir.y);
    glm::vec3 lit(5, 0.4f, 35);
    GameObject* cam = scene.CreateObject("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    std::vector<glm::vec3> seen;
    for (float azimuth : {200.0f, 225.0f, 250.0f}) {
        float a = glm::radians(azimuth);
        cam->localPosition = glm::vec3(20, 0, 20) + glm::vec3(std::cos(a), 1.1f, std::sin(a)) * 70.0f;
        cam->LookAt({20, 4, 20});
        Frame f = Render(scene);
        glm::vec3 inShadow = f.Around(glm::vec2(camera->WorldToScreenPoint(shaded)), 1);
        glm::vec3 inLight = f.Around(glm::vec2(camera->WorldToScreenPoint(lit)), 1);
        EXPECT_LT(inShadow.g, inLight.g - 0.1f) << azimuth;
        seen.push_back(inShadow);
    }
    for (const glm::vec3& c : seen) EXPECT_LT(glm::length(c - seen[0]), 0.03f);
    // The map is sized for the drawable: a taller one makes it anew and a small one again after it,
    // and the shadow falls where it did each time.
    for (glm::ivec2 size : {glm::ivec2(600, 1100), glm::ivec2(kWidth, kHeight)}) {
        Input::SetScreenSize(size.x, size.y);
        Frame f = Render(scene, size.x, size.y);
        glm::vec3 inShadow = f.Around(glm::vec2(camera->WorldToScreenPoint(shaded)), 1);
        glm::vec3 inLight = f.Around(glm::vec2(camera->WorldToScreenPoint(lit)), 1);
        EXPECT_LT(inShadow.g, inLight.g - 0.1f) << size.x << "x" << size.y;
        EXPECT_LT(glm::length(inShadow - seen.back()), 0.05f) << size.x << "x" << size.y;
    }
}

}  // namespace
}  // namespace hr
