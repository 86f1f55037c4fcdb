// Screen-space drawing: the GUI tree (UiRect with UiImage and UiText, in hierarchy order then
// `order`), and world text projected to the screen as camera-facing labels. Quads are batched by
// texture so a screen costs a handful of draw calls.
#pragma once
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "platform/Ui.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameHash.h"
#include "platform/render/GpuCache.h"
#include "platform/render/ShaderProgram.h"

namespace hr {

class Camera;
class GameObject;
class Scene;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Starts its program; Check waits for it.
    void Init();
    bool Check() { return _program.Check(); }
    FontAtlas& Font() { return _font; }
    void SetFontPath(const std::string& path);
    // Lays out world text and the GUI of the scene (no drawing yet) and adds it to the frame's hash.
    // `screen` is the GUI's coordinate space (Input's screen size).
    void Prepare(Scene& scene, const Camera* camera, glm::vec2 screen, GpuCache& cache, FrameHash& hash);
    // Draws the prepared quads over what is in the bound framebuffer; returns the draw calls.
    int Draw(glm::vec2 screen);

    struct TextStyle {
        float lineHeight = 48.0f;  // pixels
        TextAlign align = TextAlign::Center;
        glm::vec4 color{1.0f};
        GLuint gradient = 0;  // 0: none
        bool checkBoxes = false;
        bool fit = true;  // shrink lines wider than the box
    };
    // Lays text out in the box (vertically centred); public so tests can measure layouts.
    void AddText(const std::string& text, const ScreenRect& box, const TextStyle& style);
    // Width in pixels of the widest line at the given line height.
    float MeasureWidth(const std::string& text, float lineHeight, bool checkBoxes) const;

private:
    struct Vertex {
        glm::vec2 position, uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec4 shape;
        glm::vec2 gradient;
    };
    struct Batch {
        GLuint texture, gradient;
        size_t first, count;
    };
    void AddQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color, float radius,
                 bool glyph, GLuint texture, GLuint gradient, glm::vec2 grad0, glm::vec2 grad1);
    void AddWorldText(Scene& scene, const Camera& camera, glm::vec2 screen);
    void AddElement(GameObject* object, GpuCache& cache);
    int Flush(glm::vec2 screen);
    void LoadFont();

    FontAtlas _font;
    bool _fontTried = false;
    std::string _fontPath;  // empty: FontAtlas::DefaultPath()
    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0;
    GLuint _white = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

}  // namespace hr
