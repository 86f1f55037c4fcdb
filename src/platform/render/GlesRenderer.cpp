// Frame targets, the order of the passes, and screenshots.
#include "platform/render/GlesRenderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PostEffects.h"
#include "platform/render/Shaders.h"
#include "platform/render/StencilMark.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace hr {
namespace {
constexpr int kDefaultSamples = 4;
constexpr float kMaxBlur = 8.0f;
constexpr long long kCollectEvery = 300;  // frames between sweeps of freed meshes and textures
// A damage larger than this share of the screen is drawn whole: the saving would not pay its way.
constexpr int kMostDamagePercent = 60;
const glm::vec4 kNoCameraColor(0.55f, 0.75f, 0.95f, 1.0f);

// $HIGHRISE_MSAA (1 to 4) sets the multisampling; unset, a software driver gets none (its FXAA
// pass costs a fraction of four samples) and any other driver four.
int WantedSamples(bool software) {
    const int fallback = software ? 1 : kDefaultSamples;
    const char* env = std::getenv("HIGHRISE_MSAA");
    if (!env || !*env) return fallback;
    char* end = nullptr;
    long v = std::strtol(env, &end, 10);
    if (*end != '\0' || v < 1 || v > kDefaultSamples) {
        Debug::LogWarning(std::string("HIGHRISE_MSAA must be 1 to 4, not \"") + env + "\"; using " +
                          std::to_string(fallback));
        return fallback;
    }
    return static_cast<int>(v);
}

bool SoftwareDriver() {
#ifdef __EMSCRIPTEN__
    // A browser's GL_RENDERER names the browser; the driver's name is behind an extension.
    char name[256] = "";
    EM_ASM(
        {
            var e = GLctx.getExtension('WEBGL_debug_renderer_info');
            stringToUTF8(e ? String(GLctx.getParameter(e.UNMASKED_RENDERER_WEBGL)) : '', $0, $1);
        },
        name, sizeof name);
    std::string r = name;
#else
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    std::string r = name;
#endif
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}
}  // namespace

std::unique_ptr<Renderer> Renderer::Create() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Debug::LogError("No GL context is current; running without a renderer");
        return nullptr;
    }
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3) {
        Debug::LogError(std::string("OpenGL ES 3.0 is needed, the context offers ") +
                        reinterpret_cast<const char*>(version) + "; running without a renderer");
        return nullptr;
    }
    auto renderer = std::make_unique<GlesRenderer>();
    renderer->Init();
    return renderer;
}

void Renderer::PrepareAhead() {
    FontAtlas::PackAhead(FontAtlas::DefaultPath());
}

void Renderer::ClearWindow(const glm::vec4& color, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlesRenderer::~GlesRenderer() {
    ReleaseTargets();
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

void GlesRenderer::Init() {
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    if (_maxSamples < 1) _maxSamples = 1;
    _software = SoftwareDriver();
    _wantedSamples = std::min(WantedSamples(_software), _maxSamples);
    glGenVertexArrays(1, &_emptyVao);
    // The programs build while the game loads its first scene; the first frame waits for them.
    _world.Init();
    _ui.Init();
    // One sample means every frame takes the pass: its program is made with the others, not in the
    // first frame, where checking its link would wait for that frame's drawing and the compiler would
    // set its built-ins up again for it alone.
    if (_wantedSamples == 1) StartPost(false);
    // The compiler's built-ins are large and every program has been handed to it: later draws reuse
    // their memory.
    glReleaseShaderCompiler();
}

bool GlesRenderer::ProgramsReady() {
    if (!_programsChecked) {
        _programsChecked = true;
        _programsOk = _world.Check() & _ui.Check();
        for (PostProgram* p : {&_post, &_postBlur})
            if (p->started) p->program.Check();
        if (!_programsOk) Debug::LogError("Renderer set-up failed; the game runs without drawing");
    }
    return _programsOk;
}

void GlesRenderer::ReleaseTargets() {
    if (_texFbo && _texFbo != _fbo) glDeleteFramebuffers(1, &_texFbo);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    for (GLuint* rb : {&_color, &_depth})
        if (*rb) glDeleteRenderbuffers(1, rb);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    if (_keptFbo) glDeleteFramebuffers(1, &_keptFbo);
    if (_keptTexture) glDeleteTextures(1, &_keptTexture);
    _fbo = _texFbo = _color = _depth = _colorTexture = _keptFbo = _keptTexture = 0;
    _keptValid = false;
    _width = _height = 0;
    _world.Forget();
}

bool GlesRenderer::MakeTextureTarget(int width, int height, bool depth) {
    return MakeTexture(width, height, depth, _texFbo, _colorTexture);
}

bool GlesRenderer::MakeTexture(int width, int height, bool depth, GLuint& fbo, GLuint& texture) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    bool ok = RequiredFormatsComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlesRenderer::MakeKeptTarget() {
    // It shares the frame's depth and stencil, whose stencil marks where a partial frame's pass goes.
    if (!MakeTexture(_width, _height, false, _keptFbo, _keptTexture)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _keptFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlesRenderer::MakeMultisampleTarget(int width, int height, int samples) {
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlesRenderer::EnsureTargets(int width, int height, bool pass) {
    // Multisampling where the driver does it cheaply and no pass is wanted; otherwise one sample into
    // a texture that the frame's one full-screen pass reads. Both are the drawable's size.
    int samples = pass ? 1 : _wantedSamples;
    if (width == _width && height == _height && samples == _samples && _fbo) return;
    ReleaseTargets();
    _haveFrame = false;
    if (samples > 1 && !MakeMultisampleTarget(width, height, samples)) {
        Debug::LogWarning("Multisampled target unavailable; drawing without multisampling");
        ReleaseTargets();
        _wantedSamples = samples = 1;
    }
    if (samples == 1) {
        if (!MakeTextureTarget(width, height, true))
            Debug::LogError("Frame target incomplete at " + std::to_string(width) + "x" +
                            std::to_string(height));
        _fbo = _texFbo;  // the texture target is the draw target
    }
    _width = width;
    _height = height;
    _samples = samples;
}

std::uint64_t GlesRenderer::Prepare(Scene& scene, int width, int height, bool steady) {
    const Camera* camera = Camera::Main();
    if (camera && (!camera->IsActiveAndEnabled() || camera->IsDestroyRequested())) camera = nullptr;
    _clear = camera ? camera->clearColor : kNoCameraColor;
    const PostEffects& post = PostEffects::Of(scene);
    _fxaa = post.fxaa;
    // NaN from a bad value reads as off.
    _vignette = post.vignette > 0.0f ? std::min(post.vignette, 1.0f) : 0.0f;
    _blur = post.blur > 0.0f ? std::min(post.blur, kMaxBlur) : 0.0f;
    FrameHash hash, meshes;
    hash.Add(width);
    hash.Add(height);
    hash.Add(_clear);
    hash.Add(_fxaa);
    hash.Add(_vignette);
    hash.Add(_blur);
    _world.Prepare(scene, camera, width, height, _cache, hash, meshes, steady);
    // The GUI lays itself out in Input's screen space; that space maps onto the whole frame.
    _screen = glm::vec2(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
    if (_screen.x <= 0.0f || _screen.y <= 0.0f) _screen = glm::vec2(width, height);
    _ui.Prepare(scene, camera, _screen, _cache, hash);
    // Textures re-uploaded under the same name (a version bump) change the frame too.
    hash.Add(_cache.Uploads());
    _frameHash = hash.Value();
    hash.Add(meshes.Value());
    return hash.Value();
}

bool GlesRenderer::FxaaOn() const {
    return _fxaa == PostEffects::Mode::On || _fxaa == PostEffects::Mode::Auto;
}

bool GlesRenderer::TakesPass() const {
    return FxaaOn() || _vignette > 0.0f || _blur > 0.0f;
}

bool GlesRenderer::UsesPass() const {
    return _fxaa == PostEffects::Mode::On || _vignette > 0.0f || _blur > 0.0f;
}

GlesRenderer::PostProgram& GlesRenderer::StartPost(bool blur) {
    PostProgram& p = blur ? _postBlur : _post;
    if (!p.started) {
        p.started = true;
        p.program.Start(blur ? "post with blur" : "post", shaders::kPostVertex, shaders::kPostFragment,
                        blur ? "#define BLUR 1\n" : nullptr);
    }
    return p;
}

void GlesRenderer::Pass(GLuint target, bool fxaa, float blur, float vignette) {
    const bool built = blur > 0.0f ? _postBlur.started : _post.started;
    PostProgram& post = StartPost(blur > 0.0f);
    if (!built) glReleaseShaderCompiler();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
    if (!post.program.Check()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    ShaderProgram& program = post.program;
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glUniform1i(program.Uniform("u_scene"), 0);
    glUniform2f(program.Uniform("u_texel"), 1.0f / static_cast<float>(_width),
                1.0f / static_cast<float>(_height));
    glUniform1i(program.Uniform("u_fxaa"), fxaa ? 1 : 0);
    if (blur > 0.0f) glUniform1f(program.Uniform("u_blur"), blur);
    glUniform1f(program.Uniform("u_vignette"), vignette);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

namespace {
void Blit(GLuint from, GLuint to, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace

int GlesRenderer::Composite(GLuint target) {
    auto blit = [&](GLuint from, GLuint to) { Blit(from, to, _width, _height); };
    if (_samples > 1) {
        // The resolve is the frame's one full-screen copy; the GUI is in it already. A window whose
        // format differs from the target's refuses a resolve: then it goes through a texture. The
        // window is asked once only: glGetError makes a browser wait for its GPU process.
        if (target != 0 || _resolveDirect) {
            bool ask = target == 0 && !_resolveChecked;
            if (ask) {
                while (glGetError() != GL_NO_ERROR) {
                }
            }
            blit(_fbo, target);
            if (!ask) return 0;
            _resolveChecked = true;
            if (glGetError() == GL_NO_ERROR) return 0;
            _resolveDirect = false;
            Debug::Log("The window cannot take a multisample resolve; resolving through a texture");
        }
        if (!_texFbo && !MakeTextureTarget(_width, _height, false)) return 0;
        blit(_fbo, _texFbo);
        Pass(target, false, 0.0f, 0.0f);
        return 0;
    }
    if (!TakesPass())
        blit(_texFbo, target);
    else
        Pass(target, FxaaOn(), _blur, _vignette);
    // The GUI goes on top, after the pass: its text and rounded edges are smooth by themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return _ui.Draw(_screen);
}

int GlesRenderer::PassReach() const {
    // FXAA reads a texel diagonally and up to four along an edge, each filtered; the blur its radius.
    return 6 + static_cast<int>(std::ceil(_blur));
}

int GlesRenderer::CompositePart(const std::vector<PixelRect>& regions) {
    // Multisampled, the GUI is in the kept target already and the resolve is the copy.
    if (_samples > 1) return Composite(0);
    if (!_keptFbo && !MakeKeptTarget()) {
        Debug::LogWarning("No target for partial frames; drawing them whole");
        if (_keptFbo) glDeleteFramebuffers(1, &_keptFbo);
        if (_keptTexture) glDeleteTextures(1, &_keptTexture);
        _keptFbo = _keptTexture = 0;
        return Composite(0);
    }
    int calls = 0;
    if (!_keptValid) {
        // The first partial frame after a whole one fills the kept result entirely.
        calls += Composite(_keptFbo);
    } else {
        // The pass and the GUI go where the stencil marks the damage grown by the pass's reach.
        const bool pass = TakesPass();
        // A copy ignores the stencil, and is the same wherever rectangles overlap.
        if (!pass)
            for (const PixelRect& r : regions) Scissor(r), Blit(_texFbo, _keptFbo, _width, _height);
        calls += DrawOnceUnderMark(regions, kPassStencil, [&](const PixelRect&) {
            if (pass) Pass(_keptFbo, FxaaOn(), _blur, _vignette);
            glBindFramebuffer(GL_FRAMEBUFFER, _keptFbo);
            return _ui.Draw(_screen);
        });
    }
    glDisable(GL_SCISSOR_TEST);
    Blit(_keptFbo, 0, _width, _height);
    _keptValid = true;
    return calls;
}

void GlesRenderer::Submit(int width, int height, const std::vector<PixelRect>* damage, bool keep) {
    if (!ProgramsReady()) return;
    EnsureTargets(width, height, UsesPass());
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, width, height);
    glClearColor(_clear.r, _clear.g, _clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    if (damage) {
        // The stencil marks the damage, and how far the pass reads beyond it (multisampled, the GUI
        // goes on the damage itself): the rectangles may overlap, and what is drawn under a mark is
        // drawn once.
        for (const PixelRect& r : *damage) {
            Scissor(r);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
        MarkStencil(*damage, kDamageStencil);
        _passRegions.clear();
        for (const PixelRect& r : *damage)
            _passRegions.push_back(r.Grown(_samples > 1 ? 0 : PassReach(), width, height));
        MarkStencil(_passRegions, kPassStencil);
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    int calls = _world.Draw(_fbo, width, height, _cache, damage);
    if (_samples > 1) {
        if (damage) {
            calls += DrawOnceUnderMark(_passRegions, kPassStencil,
                                       [&](const PixelRect&) { return _ui.Draw(_screen); });
        } else {
            calls += _ui.Draw(_screen);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    if (damage) {
        calls += CompositePart(_passRegions);
    } else if (keep) {
        // A whole frame among partial ones keeps its pass's result too, so the next one needs no
        // whole pass of its own.
        _keptValid = false;
        calls += CompositePart({});
    } else {
        calls += Composite(0);
        _keptValid = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _drawCalls = calls;
    _haveFrame = true;
    _drawnFrameHash = _frameHash;
    if (damage)
        _lastDamage = *damage;
    else
        _lastDamage.clear();
    if (++_frames % kCollectEvery == 0) {
        _cache.Collect();
        _world.Collect();
    }
}

void GlesRenderer::Render(Scene& scene, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    _signature = Prepare(scene, width, height);
    Submit(width, height, nullptr, false);
}

bool GlesRenderer::RenderIfChanged(Scene& scene, int width, int height, bool partial) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::uint64_t signature = Prepare(scene, width, height, partial);
    if (!ProgramsReady() || (_haveFrame && signature == _signature)) return false;
    _signature = signature;
    // New targets hold no frame to draw over.
    EnsureTargets(width, height, UsesPass());
    bool part =
        partial && _haveFrame && _frameHash == _drawnFrameHash && _world.FindDamage(width, height, _damage);
    int area = 0;
    if (_shrinkDamage > 0) {
        for (PixelRect& r : _damage) r = r.Grown(-_shrinkDamage, width, height);
        _damage.erase(
            std::remove_if(_damage.begin(), _damage.end(), [](const PixelRect& r) { return r.Empty(); }),
            _damage.end());
        if (_damage.empty()) _damage.push_back({0, 0, 1, 1});
    }
    for (const PixelRect& r : _damage) area += r.Area();
    if (part && (area == 0 || area * 100LL > width * height * kMostDamagePercent)) part = false;
    Submit(width, height, part ? &_damage : nullptr, partial);
    return true;
}

bool GlesRenderer::ReadLastFrame(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!_haveFrame) return false;
    width = _width;
    height = _height;
    // The window's buffer is gone after presenting: composite the kept frame once more into a
    // target of its own and read that.
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    Composite(fbo);
    std::vector<unsigned char> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    // GL rows run bottom-up; images run top-down. The frame is opaque whatever blending left in alpha.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row],
                    row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlesRenderer::SaveScreenshot(const std::string& path) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!ReadLastFrame(rgba, w, h)) {
        Debug::LogError("Screenshot " + path + ": no frame has been rendered");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Debug::LogError("Screenshot " + path + ": the file could not be written");
        return false;
    }
    Debug::Log("Screenshot written: " + path);
    return true;
}

}  // namespace hr
