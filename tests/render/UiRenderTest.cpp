// Screen GUI drawing: order, inherited alpha, rounded corners, text alignment, the check-box glyphs
// and a missing or damaged font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "GlContext.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextAssets.h"
#include "platform/Ui.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Renderer.h"

namespace hr {
namespace {

constexpr int kW = 216, kH = 384;  // a fifth of the reference screen

class UiRenderTest : public test::RendererTest {
protected:
    UiRenderTest() : RendererTest(kW, kH) {}
    // A rectangle in reference pixels (1080 x 1920) from the screen's top-left corner.
    GameObject* Rect(const char* name, GameObject* parent, glm::vec2 min, glm::vec2 max) {
        GameObject* o = _scene.CreateObject(name, parent);
        auto* r = o->AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->offsetMin = min;
        r->offsetMax = max;
        return o;
    }
    UiImage* Image(GameObject* o, glm::vec4 color) {
        auto* i = o->AddComponent<UiImage>();
        i->color = color;
        return i;
    }
    void Draw() {
        _renderer->Render(_scene, kW, kH);
        ASSERT_TRUE(_renderer->ReadLastFrame(_rgba, _w, _h));
    }
    glm::vec3 Pixel(int x, int y) const {
        const unsigned char* p = &_rgba[static_cast<size_t>((y * _w + x) * 4)];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Pixels inside [x0, x1) x [y0, y1) that are close to `color`, and their mean x.
    int CountNear(glm::vec3 color, int x0, int y0, int x1, int y1, float* meanX = nullptr) const {
        int n = 0;
        double sx = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (glm::length(Pixel(x, y) - color) < 0.25f) {
                    ++n;
                    sx += x;
                }
        if (meanX) *meanX = n ? static_cast<float>(sx / n) : -1.0f;
        return n;
    }

    Scene _scene;
    std::vector<unsigned char> _rgba;
    int _w = 0, _h = 0;
};

const glm::vec3 kRed(1, 0, 0), kBlue(0, 0, 1), kGreen(0, 1, 0);

TEST_F(UiRenderTest, OrderDecidesAmongSiblingsAndChildrenDrawOverParents) {
    GameObject* a = Rect("A", nullptr, {0, 0}, {1080, 1920});
    Image(a, {1, 0, 0, 1});
    GameObject* b = Rect("B", nullptr, {0, 0}, {1080, 960});
    Image(b, {0, 0, 1, 1});
    GameObject* child = Rect("Child", a, {0, 960}, {540, 1920});
    Image(child, {0, 1, 0, 1});
    // Created later, B would cover A; a lower order puts it underneath.
    b->GetComponent<UiRect>()->order = -1;
    Draw();
    EXPECT_LT(glm::length(Pixel(150, 40) - kRed), 0.1f) << "A (order 0) covers B (order -1)";
    EXPECT_LT(glm::length(Pixel(40, 300) - kGreen), 0.1f) << "a child draws over its parent";
    b->GetComponent<UiRect>()->order = 1;
    Draw();
    EXPECT_LT(glm::length(Pixel(150, 40) - kBlue), 0.1f) << "B (order 1) covers A";
}

TEST_F(UiRenderTest, AlphaIsInheritedFromParents) {
    const struct {
        float parentAlpha, ownAlpha;
        float expectRed;  // red channel over a black background
    } cases[] = {{1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.25f}};
    GameObject* back = Rect("Back", nullptr, {0, 0}, {1080, 1920});
    Image(back, {0, 0, 0, 1});
    GameObject* parent = Rect("Parent", nullptr, {0, 0}, {1080, 1920});
    GameObject* child = Rect("Child", parent, {0, 0}, {1080, 1920});
    Image(child, {1, 0, 0, 1});
    for (const auto& c : cases) {
        parent->GetComponent<UiRect>()->alpha = c.parentAlpha;
        child->GetComponent<UiRect>()->alpha = c.ownAlpha;
        Draw();
        EXPECT_NEAR(Pixel(kW / 2, kH / 2).r, c.expectRed, 0.03f) << c.parentAlpha << " x " << c.ownAlpha;
    }
}

TEST_F(UiRenderTest, RoundedCornersLeaveTheCornerEmpty) {
    GameObject* back = Rect("Back", nullptr, {0, 0}, {1080, 1920});
    Image(back, {0, 0, 0, 1});
    GameObject* panel = Rect("Panel", nullptr, {100, 100}, {980, 900});
    UiImage* image = Image(panel, {1, 0, 0, 1});
    Draw();
    EXPECT_LT(glm::length(Pixel(21, 21) - kRed), 0.1f) << "square corner is filled";
    image->cornerRadius = 200.0f;
    Draw();
    EXPECT_LT(Pixel(21, 21).r, 0.1f) << "rounded corner is empty";
    EXPECT_LT(glm::length(Pixel(108, 100) - kRed), 0.1f) << "the middle stays filled";
}

TEST_F(UiRenderTest, TextFollowsItsAlignment) {
    GameObject* back = Rect("Back", nullptr, {0, 0}, {1080, 1920});
    Image(back, {0, 0, 0, 1});
    GameObject* label = Rect("Label", nullptr, {0, 800}, {1080, 1000});
    auto* text = label->AddComponent<UiText>();
    text->text = "SCORE";
    text->fontSize = 120.0f;
    const struct {
        TextAlign align;
        float minX, maxX;  // where the ink's mean x must lie
    } cases[] = {{TextAlign::Left, 0, kW * 0.3f},
                 {TextAlign::Center, kW * 0.4f, kW * 0.6f},
                 {TextAlign::Right, kW * 0.7f, kW}};
    for (const auto& c : cases) {
        text->align = c.align;
        Draw();
        float meanX = 0;
        int ink = CountNear({1, 1, 1}, 0, 150, kW, 210, &meanX);
        EXPECT_GT(ink, 100);
        EXPECT_GE(meanX, c.minX);
        EXPECT_LE(meanX, c.maxX);
        EXPECT_EQ(CountNear({1, 1, 1}, 0, 0, kW, 140), 0) << "text stays in its rectangle's band";
    }
}

TEST_F(UiRenderTest, SemicolonAndSlashDrawTickedAndEmptyBoxes) {
    GameObject* back = Rect("Back", nullptr, {0, 0}, {1080, 1920});
    Image(back, {0, 0, 0, 1});
    GameObject* label = Rect("Box", nullptr, {0, 700}, {1080, 1100});
    auto* text = label->AddComponent<UiText>();
    text->fontSize = 300.0f;
    auto ink = [&](const char* s, bool boxes) {
        text->text = s;
        text->checkBoxGlyphs = boxes;
        Draw();
        return CountNear({1, 1, 1}, 0, 0, kW, kH);
    };
    int ticked = ink(";", true), empty = ink("/", true), semicolon = ink(";", false);
    EXPECT_GT(empty, 200) << "an empty box is an outline";
    EXPECT_GT(ticked, empty) << "the ticked box adds a check mark";
    EXPECT_LT(semicolon, empty) << "without the option a semicolon is just a semicolon";
}

// Red pixels of a frame: the text's ink over the blue image behind it.
int RedInk(const std::vector<unsigned char>& rgba, int x0, int x1, int w) {
    int red = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        int x = static_cast<int>(i / 4) % w;
        if (x >= x0 && x < x1 && rgba[i] > 200 && rgba[i + 2] < 60) ++red;
    }
    return red;
}

TEST(UiRenderFont, TheShippedFontIsFoundInTheAssetsFolder) {
    unsetenv("HIGHRISE_FONT");
    std::string path = FontAtlas::DefaultPath();
    EXPECT_EQ(path, TextAssets::Folder() + "/fonts/DejaVuSans-Bold.ttf");
    EXPECT_TRUE(std::ifstream(path).good()) << path;
    EXPECT_TRUE(std::ifstream(TextAssets::Folder() + "/fonts/DejaVu-LICENSE.txt").good())
        << "the licence ships beside the font";
    setenv("HIGHRISE_FONT", "/some/other.ttf", 1);
    EXPECT_EQ(FontAtlas::DefaultPath(), "/some/other.ttf") << "the variable still overrides";
    unsetenv("HIGHRISE_FONT");
}

// A missing or damaged file is one log line and the built-in capitals, which still draw every digit
// and letter of the HUD; a working font set later replaces them.
TEST(UiRenderFont, AMissingFontFallsBackToBuiltInCapitals) {
    Input::SetScreenSize(kW, kH);
    std::string damaged = ::testing::TempDir() + "damaged-font.ttf";
    std::ofstream(damaged) << "not a font at all";
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/font.ttf", "Font file not found: /nonexistent/font.ttf"},
        {damaged, "Font file is not a TrueType font: " + damaged}};
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        setenv("HIGHRISE_FONT", file.c_str(), 1);
        test::GlContext gl(kW, kH);
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        auto renderer = Renderer::Create();
        ASSERT_NE(renderer, nullptr);
        LogCapture log;
        Scene scene;
        GameObject* o = scene.CreateObject("Label");
        auto* r = o->AddComponent<UiRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->offsetMin = r->offsetMax = {0, 0};
        auto* image = o->AddComponent<UiImage>();
        image->color = {0, 0, 1, 1};
        auto* text = o->AddComponent<UiText>();
        text->color = {1, 0, 0, 1};
        text->fontSize = 400.0f;
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        // A frame without text does not wait for the font: nothing is read or reported yet.
        renderer->Render(scene, kW, kH);
        ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        EXPECT_EQ(log.Count("Font"), 0) << "the font is read with the first text";
        // Each glyph alone fills the screen's middle: none may come out blank.
        for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZhi:?")) {
            text->text = std::string(1, c);
            renderer->Render(scene, kW, kH);
            ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
            EXPECT_GT(RedInk(rgba, 0, w, w), 150) << "glyph '" << c << "' is drawn";
        }
        EXPECT_EQ(log.Count(message), 1) << "reported once, not every frame";
        EXPECT_EQ(log.Count("Font"), 1) << "one line in all";

        // Distinct glyphs: a 1 and an 8 do not ink alike.
        text->text = "1";
        renderer->Render(scene, kW, kH);
        ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        int one = RedInk(rgba, 0, w, w);
        text->text = "8";
        renderer->Render(scene, kW, kH);
        ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        EXPECT_GT(RedInk(rgba, 0, w, w), one * 3 / 2);

        // The app's font setting replaces the built-in one at the next frame.
        unsetenv("HIGHRISE_FONT");
        renderer->SetFontPath(FontAtlas::DefaultPath());
        text->text = "HELLO";
        renderer->Render(scene, kW, kH);
        ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        EXPECT_GT(RedInk(rgba, 0, w, w), 100) << "text drawn with the set font";
    }
    unsetenv("HIGHRISE_FONT");
}

}  // namespace
}  // namespace hr
