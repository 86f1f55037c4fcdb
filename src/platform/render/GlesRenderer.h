// The Renderer behind Renderer::Create: renders into a multisampled framebuffer (up to 4x, limited
// to GL_MAX_SAMPLES), resolves it into a single-sampled copy that screenshots read back, and shows
// that copy on the default framebuffer.
#pragma once
#include <GLES3/gl3.h>

#include "platform/render/GpuCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"

namespace hr {

class GlesRenderer : public Renderer {
public:
    GlesRenderer() = default;
    ~GlesRenderer() override;
    bool Init();

    void Render(Scene& scene, int width, int height) override;
    bool RenderIfChanged(Scene& scene, int width, int height) override;
    bool SaveScreenshot(const std::string& path) override;
    int LastDrawCalls() const override { return _drawCalls; }
    bool ReadLastFrame(std::vector<unsigned char>& rgba, int& width, int& height) override;
    int Samples() const override { return _samples; }
    void SetFontPath(const std::string& path) override { _ui.SetFontPath(path); }

private:
    // Lays the frame out on the CPU and returns its signature; Submit draws what was laid out.
    std::uint64_t Prepare(Scene& scene, int width, int height);
    void Submit(int width, int height);
    void EnsureTargets(int width, int height);
    void ReleaseTargets();

    GpuCache _cache;
    WorldRenderer _world;
    UiRenderer _ui;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLuint _resolveFbo = 0, _resolveColor = 0, _resolveDepth = 0;
    int _width = 0, _height = 0;
    int _samples = 1;
    int _maxSamples = 1;
    int _drawCalls = 0;
    bool _haveFrame = false;
    std::uint64_t _signature = 0;
    glm::vec4 _clear{0.0f};
    glm::vec2 _screen{0.0f};
    long long _frames = 0;
};

}  // namespace hr
