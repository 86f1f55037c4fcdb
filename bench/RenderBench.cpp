// CPU time per frame of a full board (25 buildings of 12 floors with crown roofs) rendered
// offscreen at 1080 x 1920, and the draw calls each frame costs. glFinish closes every frame so the
// figure includes the driver's work (on llvmpipe that is the rasterising itself).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>

#include "content/RenderTestScene.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/render/Renderer.h"

namespace {

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    Context(int w, int h) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
    }
    ~Context() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void BM_RenderFullBoard(benchmark::State& state) {
    const int w = 1080, h = 1920;
    Context context(w, h);
    if (!context.gl) {
        state.SkipWithError("no GLES 3 context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    hr::Input::SetScreenSize(w, h);
    std::unique_ptr<hr::Renderer> renderer = hr::Renderer::Create();
    if (!renderer) {
        state.SkipWithError("renderer could not be created");
        return;
    }
    hr::Scene scene;
    hr::RenderTestSceneOptions options;
    options.fullBoard = true;
    options.floors = 12;
    hr::BuildRenderTestScene(scene, options);
    renderer->Render(scene, w, h);  // first frame uploads meshes and packs the font
    glFinish();
    for (auto _ : state) {
        renderer->Render(scene, w, h);
        glFinish();
    }
    state.counters["draw_calls"] = renderer->LastDrawCalls();
    state.counters["msaa_samples"] = renderer->Samples();
}
BENCHMARK(BM_RenderFullBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
