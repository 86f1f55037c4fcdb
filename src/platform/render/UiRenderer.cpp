// GUI and world-text drawing on one batched quad program.
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/render/Shaders.h"

namespace hr {
namespace {
constexpr float kIconAdvance = 1.0f;  // check box width in line heights
constexpr float kIconSize = 0.8f;

bool IsIcon(unsigned cp, bool checkBoxes) {
    return checkBoxes && (cp == ';' || cp == '/');
}
}  // namespace

UiRenderer::~UiRenderer() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_white) glDeleteTextures(1, &_white);
}

void UiRenderer::Init() {
    _program.Start("ui", shaders::kUiVertex, shaders::kUiFragment);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    const struct {
        GLint size;
        size_t offset;
    } layout[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
                  {4, offsetof(Vertex, color)},    {2, offsetof(Vertex, local)},
                  {4, offsetof(Vertex, shape)},    {2, offsetof(Vertex, gradient)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, layout[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(layout[i].offset));
    }
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void UiRenderer::AddQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
                         float radius, bool glyph, GLuint texture, GLuint gradient, glm::vec2 grad0,
                         glm::vec2 grad1) {
    if (color.a <= 0.0f) return;
    if (!texture) texture = _white;
    if (!gradient) gradient = _white;
    glm::vec2 center = (p0 + p1) * 0.5f, half = glm::abs(p1 - p0) * 0.5f;
    glm::vec4 shape(half, radius, glyph ? 1.0f : 0.0f);
    auto v = [&](float x, float y, float u, float w, float gy) {
        return Vertex{{x, y}, {u, w}, color, glm::vec2(x, y) - center, shape, {0.5f, gy}};
    };
    Vertex a = v(p0.x, p0.y, uv0.x, uv0.y, grad0.y), b = v(p1.x, p0.y, uv1.x, uv0.y, grad0.y);
    Vertex c = v(p1.x, p1.y, uv1.x, uv1.y, grad1.y), d = v(p0.x, p1.y, uv0.x, uv1.y, grad1.y);
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().gradient != gradient)
        _batches.push_back({texture, gradient, _vertices.size(), 0});
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    _batches.back().count += 6;
}

float UiRenderer::MeasureWidth(const std::string& text, float lineHeight, bool checkBoxes) const {
    if (!_font.Loaded() || _font.LineHeight() <= 0.0f) return 0.0f;
    float scale = lineHeight / _font.LineHeight();
    float widest = 0.0f, width = 0.0f;
    for (unsigned cp : DecodeUtf8(text)) {
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
        } else if (IsIcon(cp, checkBoxes)) {
            width += lineHeight * kIconAdvance;
        } else if (const FontAtlas::Glyph* g = _font.Find(cp)) {
            width += g->advance * scale;
        }
    }
    return std::max(widest, width);
}

void UiRenderer::AddText(const std::string& text, const ScreenRect& box, const TextStyle& style) {
    if (text.empty() || !(style.lineHeight > 0.0f && style.lineHeight < 1e5f) || !(style.color.a > 0.0f))
        return;
    LoadFont();
    if (!_font.Loaded()) return;
    float lh = style.lineHeight;
    float boxWidth = box.Size().x;
    if (style.fit && boxWidth > 0.0f) {
        float w = MeasureWidth(text, lh, style.checkBoxes);
        if (w > boxWidth) lh *= boxWidth / w;
    }
    float scale = lh / _font.LineHeight();
    std::vector<std::vector<unsigned>> lines(1);
    for (unsigned cp : DecodeUtf8(text)) {
        if (cp == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    float total = lh * static_cast<float>(lines.size());
    float top = box.Center().y - total * 0.5f;
    auto gradV = [&](float y) { return 1.0f - (y - top) / total; };
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = 0.0f;
        for (unsigned cp : lines[i]) {
            if (IsIcon(cp, style.checkBoxes))
                width += lh * kIconAdvance;
            else if (const FontAtlas::Glyph* g = _font.Find(cp))
                width += g->advance * scale;
        }
        float x = style.align == TextAlign::Left    ? box.min.x
                  : style.align == TextAlign::Right ? box.max.x - width
                                                    : box.Center().x - width * 0.5f;
        float lineTop = top + lh * static_cast<float>(i);
        float baseline = lineTop + _font.Ascent() * scale;
        for (unsigned cp : lines[i]) {
            if (IsIcon(cp, style.checkBoxes)) {
                glm::vec2 uv0, uv1;
                _font.IconUv(cp == ';' ? FontAtlas::kIconTicked : FontAtlas::kIconEmpty, uv0, uv1);
                float size = lh * kIconSize;
                glm::vec2 p0(x + (lh * kIconAdvance - size) * 0.5f, lineTop + (lh - size) * 0.5f);
                glm::vec2 p1 = p0 + glm::vec2(size);
                AddQuad(p0, p1, uv0, uv1, style.color, 0.0f, false, _font.IconTexture(), style.gradient,
                        {0.5f, gradV(p0.y)}, {0.5f, gradV(p1.y)});
                x += lh * kIconAdvance;
                continue;
            }
            const FontAtlas::Glyph* g = _font.Find(cp);
            if (!g) continue;
            if (g->offset1.x > g->offset0.x) {
                glm::vec2 p0 = glm::vec2(x, baseline) + g->offset0 * scale;
                glm::vec2 p1 = glm::vec2(x, baseline) + g->offset1 * scale;
                AddQuad(p0, p1, g->uv0, g->uv1, style.color, 0.0f, true, _font.Texture(), style.gradient,
                        {0.5f, gradV(p0.y)}, {0.5f, gradV(p1.y)});
            }
            x += g->advance * scale;
        }
    }
}

void UiRenderer::AddWorldText(Scene& scene, const Camera& camera, glm::vec2 screen) {
    struct Label {
        const WorldText* text;
        glm::vec3 screen;
        float lineHeight;
    };
    std::vector<Label> labels;
    float focal = screen.y / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    for (WorldText* t : scene.FindComponents<WorldText>()) {
        if (!t->visible || t->text.empty() || !t->IsActiveAndEnabled() || t->IsDestroyRequested()) continue;
        glm::mat4 m = t->gameObject()->WorldMatrix();
        glm::vec3 sp = camera.WorldToScreenPoint(glm::vec3(m[3]));
        if (sp.z <= camera.nearClip) continue;
        float worldScale = glm::length(glm::vec3(m[1]));
        float lh = t->size * worldScale * focal / sp.z;
        if (!(lh >= 1.0f) || !(lh < 1e5f)) continue;  // too small, or a bad size (NaN, infinite)
        labels.push_back({t, sp, lh});
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label& a, const Label& b) { return a.screen.z > b.screen.z; });
    for (const Label& l : labels) {
        ScreenRect box{{l.screen.x, l.screen.y}, {l.screen.x, l.screen.y}};
        TextStyle style;
        style.lineHeight = l.lineHeight;
        style.align = l.text->align;
        style.fit = false;
        // A soft drop shadow keeps the label readable over bright and dark buildings alike.
        style.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.4f * l.text->color.a);
        glm::vec2 shift(l.lineHeight * 0.05f);
        AddText(l.text->text, {box.min + shift, box.max + shift}, style);
        style.color = l.text->color;
        AddText(l.text->text, box, style);
    }
}

void UiRenderer::AddElement(GameObject* object, GpuCache& cache) {
    const UiRect* rect = object->GetComponent<UiRect>();
    if (!rect || !rect->IsEnabled()) return;
    float alpha = rect->EffectiveAlpha();
    if (alpha <= 0.001f) return;
    ScreenRect r = rect->Resolve();
    float s = UiRect::Scale();
    if (const UiImage* image = object->GetComponent<UiImage>();
        image && image->visible && image->IsEnabled()) {
        glm::vec4 c = image->color;
        c.a *= alpha;
        AddQuad(r.min, r.max, {0.0f, 1.0f}, {1.0f, 0.0f}, c, image->cornerRadius * s, false,
                cache.GetTexture(image->texture), 0, {0.5f, 1.0f}, {0.5f, 0.0f});
    }
    const UiText* text = object->GetComponent<UiText>();
    if (!text || !text->visible || !text->IsEnabled() || text->text.empty()) return;
    TextStyle style;
    style.lineHeight = text->fontSize * s;
    style.align = text->align;
    style.checkBoxes = text->checkBoxGlyphs;
    glm::vec4 shadow = text->shadowMaterial ? text->shadowMaterial->color : text->shadowColor;
    if (shadow.a > 0.0f) {
        style.color = shadow;
        style.color.a *= alpha * text->color.a;
        glm::vec2 shift = text->shadowOffset * s;
        AddText(text->text, {r.min + shift, r.max + shift}, style);
    }
    style.color = text->color * (text->material ? text->material->color : glm::vec4(1.0f));
    style.color.a *= alpha;
    if (text->material && text->material->mainTexture)
        style.gradient = cache.GetTexture(text->material->mainTexture);
    AddText(text->text, r, style);
}

int UiRenderer::Flush(glm::vec2 screen) {
    if (_vertices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_program.Uniform("u_screen"), screen.x, screen.y);
    glUniform1i(_program.Uniform("u_texture"), 0);
    glUniform1i(_program.Uniform("u_gradientTexture"), 1);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    int calls = 0;
    for (const Batch& b : _batches) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.gradient);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return calls;
}

void UiRenderer::SetFontPath(const std::string& path) {
    if (path == _fontPath && _fontTried) return;
    _fontPath = path;
    _font.Unload();
    _fontTried = false;
}

void UiRenderer::Prepare(Scene& scene, const Camera* camera, glm::vec2 screen, GpuCache& cache,
                         FrameHash& hash) {
    _vertices.clear();
    _batches.clear();
    if (camera) AddWorldText(scene, *camera, screen);
    for (UiRect* rect : UiEventSystem::DrawOrder(scene)) AddElement(rect->gameObject(), cache);
    hash.Add(screen);
    hash.Add(_font.Texture());
    if (!_vertices.empty()) hash.Bytes(_vertices.data(), _vertices.size() * sizeof(Vertex));
    for (const Batch& b : _batches) {
        hash.Add(b.texture);
        hash.Add(b.gradient);
        hash.Add(b.count);
    }
}

void UiRenderer::LoadFont() {
    // On the first text drawn: a first frame without any need not wait for the atlas.
    if (_fontTried) return;
    _fontTried = true;
    if (!_font.Load(_fontPath.empty() ? FontAtlas::DefaultPath() : _fontPath)) _font.LoadFallback();
}

int UiRenderer::Draw(glm::vec2 screen) {
    // The quads stay until the next Prepare: a screenshot draws them once more.
    return Flush(screen);
}

}  // namespace hr
