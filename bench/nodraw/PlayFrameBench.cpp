// Main-thread CPU of one frame in play on a full board of 12-floor buildings at 540 x 960: the game's
// phases and the renderer's own work, with the GL draw calls turned into no-ops (NoDraw.cpp).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "FullBoard.h"
#include "app/ScriptRunner.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "soak/SoakHost.h"

namespace {

void BM_PlayFrameNoDraw(benchmark::State& state) {
    const int w = 540, h = 960;
    hr::Debug::SetEchoToStderr(false);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    std::string file = hr::bench::WriteFullBoardStore("highrise_bench_nodraw.db");
    if (gl) {
        hr::soak::SoakHost host(file, 1.0 / 60.0);
        std::unique_ptr<hr::Renderer> renderer = hr::Renderer::Create();
        hr::ScriptRunner runner;
        std::string error;
        std::ostringstream out;
        if (!renderer || !runner.Parse("settle\nbutton start\nsettle\n", error) ||
            runner.Run(host, out) != hr::ScriptRunner::Done) {
            state.SkipWithError("no renderer, or the saved game did not settle in play");
        } else {
            // The screen size after the host set its own.
            hr::Input::SetScreenSize(w, h);
            host.GetScene().SetRenderHook([&](hr::Scene& s) { renderer->Render(s, w, h); });
            host.StepFrame({});
            for (auto _ : state) host.StepFrame({});
            state.counters["draw_calls"] = renderer->LastDrawCalls();
            host.GetScene().SetRenderHook({});
        }
    } else {
        state.SkipWithError("no GLES 3 context (set SDL_VIDEODRIVER=offscreen)");
    }
    std::filesystem::remove(file);
    hr::EditorValues::Instance().ClearOverrides();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    hr::Debug::SetEchoToStderr(true);
}
// cpu_time is the benchmark thread's: the driver's own threads are not counted.
BENCHMARK(BM_PlayFrameNoDraw)->Unit(benchmark::kMillisecond);

}  // namespace
