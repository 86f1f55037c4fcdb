// The Renderer behind Renderer::Create: renders into a multisampled framebuffer (up to 4x, limited to
// GL_MAX_SAMPLES) resolved onto the window, or, on software drivers and with post-effects, into a
// single-sampled texture that one full-screen pass (FXAA, blur, vignette) puts on the window.
// Screenshots composite the kept frame again into a target of their own. A partial frame redraws
// the damaged rectangles of the kept frame, marked in the stencil so that overlapping ones are drawn
// once; the pass then keeps its result in a texture of its own, and one copy of that puts the whole
// frame on the window.
#pragma once
#include <GLES3/gl3.h>

#include "platform/render/GpuCache.h"
#include "platform/render/PostEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"

namespace hr {

class GlesRenderer : public Renderer {
public:
    GlesRenderer() = default;
    ~GlesRenderer() override;
    // Starts the programs without waiting for them.
    void Init();

    void Render(Scene& scene, int width, int height) override;
    bool RenderIfChanged(Scene& scene, int width, int height, bool partial = false) override;
    bool SaveScreenshot(const std::string& path) override;
    int LastDrawCalls() const override { return _drawCalls; }
    bool ReadLastFrame(std::vector<unsigned char>& rgba, int& width, int& height) override;
    int Samples() const override { return _samples; }
    void SetFontPath(const std::string& path) override { _ui.SetFontPath(path); }
    // The rectangles the last frame redrew; none when it was drawn whole.
    const std::vector<PixelRect>& LastDamage() const { return _lastDamage; }
    // Tests: redraws that much less on every side of the damage, to show that all of it is needed.
    void ShrinkDamage(int pixels) { _shrinkDamage = pixels; }

private:
    // Lays the frame out on the CPU and returns its signature; Submit draws what was laid out. A
    // `steady` frame may be drawn in part: see WorldRenderer::Prepare.
    std::uint64_t Prepare(Scene& scene, int width, int height, bool steady = false);
    // Draws the prepared frame, whole or only `damage`; `keep` keeps the pass's result for partial
    // frames to come.
    void Submit(int width, int height, const std::vector<PixelRect>* damage, bool keep);
    // Puts the drawn frame on `target` (0: the window): the multisample resolve, or the post pass
    // (FXAA, blur, vignette) followed by the GUI. Either is the frame's one full-screen copy.
    int Composite(GLuint target);
    // A partial frame's composite: the pass redoes `regions` (the damage and as far as its filters
    // read, marked in the stencil) on the kept result, with the GUI; the copy of that is the frame's
    // one full-screen copy.
    int CompositePart(const std::vector<PixelRect>& regions);
    int PassReach() const;
    bool FxaaOn() const;
    // With one sample the frame reaches its target through the pass (FXAA, blur, vignette), else a copy.
    bool TakesPass() const;
    bool UsesPass() const;
    void EnsureTargets(int width, int height, bool pass);
    bool MakeTextureTarget(int width, int height, bool depth);
    bool MakeTexture(int width, int height, bool depth, GLuint& fbo, GLuint& texture);
    bool MakeMultisampleTarget(int width, int height, int samples);
    bool MakeKeptTarget();
    // Waits for the programs, once; false (and nothing is drawn) when one did not build.
    bool ProgramsReady();
    void Pass(GLuint target, bool fxaa, float blur, float vignette);
    void ReleaseTargets();

    GpuCache _cache;
    WorldRenderer _world;
    UiRenderer _ui;
    // The pass's program without the blur and with it, each started when first needed.
    struct PostProgram {
        ShaderProgram program;
        bool started = false;
    };
    PostProgram _post, _postBlur;
    PostProgram& StartPost(bool blur);
    bool _programsChecked = false, _programsOk = false;
    GLuint _emptyVao = 0;
    // The frame's target: multisampled colour, or a single-sampled colour texture for the pass (then
    // _fbo is _texFbo). The texture target of a multisampled frame exists only for a window that
    // refuses a direct resolve.
    GLuint _fbo = 0, _color = 0, _depth = 0;
    GLuint _texFbo = 0, _colorTexture = 0;
    // The pass's result of the last frame, made for the first partial frame.
    GLuint _keptFbo = 0, _keptTexture = 0;
    bool _keptValid = false;
    bool _resolveDirect = true;
    bool _resolveChecked = false;
    int _width = 0, _height = 0;
    int _samples = 1;
    int _wantedSamples = 1;
    int _maxSamples = 1;
    bool _software = false;
    int _drawCalls = 0;
    bool _haveFrame = false;
    long long _frames = 0;
    std::uint64_t _signature = 0;
    std::uint64_t _frameHash = 0, _drawnFrameHash = 0;  // all but the meshes: prepared, last drawn
    std::vector<PixelRect> _damage, _lastDamage;
    std::vector<PixelRect> _passRegions;  // a partial frame's damage grown by the pass's reach
    int _shrinkDamage = 0;
    glm::vec4 _clear{0.0f};
    glm::vec2 _screen{0.0f};
    PostEffects::Mode _fxaa = PostEffects::Mode::Auto;
    float _vignette = 0.0f, _blur = 0.0f;
};

}  // namespace hr
