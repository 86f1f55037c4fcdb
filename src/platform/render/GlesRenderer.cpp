// Frame targets, the order of the passes, and screenshots.
#include "platform/render/GlesRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"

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
constexpr long long kCollectEvery = 300;  // frames between sweeps of freed meshes and textures
const glm::vec4 kNoCameraColor(0.55f, 0.75f, 0.95f, 1.0f);

// $HIGHRISE_MSAA (1 to 4) lowers the anti-aliasing on slow software drivers.
int WantedSamples() {
    const char* env = std::getenv("HIGHRISE_MSAA");
    if (!env || !*env) return kDefaultSamples;
    char* end = nullptr;
    long v = std::strtol(env, &end, 10);
    if (*end != '\0' || v < 1 || v > kDefaultSamples) {
        Debug::LogWarning(std::string("HIGHRISE_MSAA must be 1 to 4, not \"") + env + "\"; using 4");
        return kDefaultSamples;
    }
    return static_cast<int>(v);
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
    if (!renderer->Init()) {
        Debug::LogError("Renderer set-up failed; running without a renderer");
        return nullptr;
    }
    return renderer;
}

GlesRenderer::~GlesRenderer() {
    ReleaseTargets();
}

bool GlesRenderer::Init() {
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    if (_maxSamples < 1) _maxSamples = 1;
    return _world.Init() && _ui.Init();
}

void GlesRenderer::ReleaseTargets() {
    if (_msaaFbo) glDeleteFramebuffers(1, &_msaaFbo);
    if (_msaaColor) glDeleteRenderbuffers(1, &_msaaColor);
    if (_msaaDepth) glDeleteRenderbuffers(1, &_msaaDepth);
    if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
    if (_resolveColor) glDeleteRenderbuffers(1, &_resolveColor);
    if (_resolveDepth) glDeleteRenderbuffers(1, &_resolveDepth);
    _msaaFbo = _msaaColor = _msaaDepth = _resolveFbo = _resolveColor = _resolveDepth = 0;
}

void GlesRenderer::EnsureTargets(int width, int height) {
    if (width == _width && height == _height && _resolveFbo) return;
    ReleaseTargets();
    _width = width;
    _height = height;
    _haveFrame = false;
    auto makeTarget = [&](int samples, GLuint& fbo, GLuint& color, GLuint& depth) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!makeTarget(0, _resolveFbo, _resolveColor, _resolveDepth))
        Debug::LogError("Frame target incomplete at " + std::to_string(width) + "x" + std::to_string(height));
    _samples = std::min(WantedSamples(), _maxSamples);
    if (_samples > 1 && !makeTarget(_samples, _msaaFbo, _msaaColor, _msaaDepth)) {
        Debug::LogWarning("Multisampled target unavailable; drawing without anti-aliasing");
        glDeleteFramebuffers(1, &_msaaFbo);
        glDeleteRenderbuffers(1, &_msaaColor);
        glDeleteRenderbuffers(1, &_msaaDepth);
        _msaaFbo = _msaaColor = _msaaDepth = 0;
    }
    if (!_msaaFbo) _samples = 1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::uint64_t GlesRenderer::Prepare(Scene& scene, int width, int height) {
    const Camera* camera = Camera::Main();
    if (camera && (!camera->IsActiveAndEnabled() || camera->IsDestroyRequested())) camera = nullptr;
    _clear = camera ? camera->clearColor : kNoCameraColor;
    FrameHash hash;
    hash.Add(width);
    hash.Add(height);
    hash.Add(_clear);
    _world.Prepare(scene, camera, width, height, _cache, hash);
    // The GUI lays itself out in Input's screen space; that space maps onto the whole frame.
    _screen = glm::vec2(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
    if (_screen.x <= 0.0f || _screen.y <= 0.0f) _screen = glm::vec2(width, height);
    _ui.Prepare(scene, camera, _screen, _cache, hash);
    // Textures re-uploaded under the same name (a version bump) change the frame too.
    hash.Add(_cache.Uploads());
    return hash.Value();
}

void GlesRenderer::Submit(int width, int height) {
    EnsureTargets(width, height);
    GLuint target = _msaaFbo ? _msaaFbo : _resolveFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClearColor(_clear.r, _clear.g, _clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int calls = _world.Draw(target, width, height, _cache);
    calls += _ui.Draw(_screen);

    if (_msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _drawCalls = calls;
    _haveFrame = true;
    if (++_frames % kCollectEvery == 0) _cache.Collect();
}

void GlesRenderer::Render(Scene& scene, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    _signature = Prepare(scene, width, height);
    Submit(width, height);
}

bool GlesRenderer::RenderIfChanged(Scene& scene, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::uint64_t signature = Prepare(scene, width, height);
    if (_haveFrame && signature == _signature) return false;
    _signature = signature;
    Submit(width, height);
    return true;
}

bool GlesRenderer::ReadLastFrame(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!_haveFrame) return false;
    width = _width;
    height = _height;
    std::vector<unsigned char> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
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
