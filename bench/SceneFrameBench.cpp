// One headless frame of the real scenes, with the frame profile's phases as counters.
#include <benchmark/benchmark.h>

#include "content/Scenes.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
void HeadlessFrame(benchmark::State& state) {
    hr::Debug::SetEchoToStderr(false);
    hr::Scene scene;
    hr::RegisterScenes(scene);
    scene.LoadSceneNow("Start");
    // Let start-up (scene loads, board growth) finish before measuring steady frames.
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);
    long long before = scene.GetProfile().frames;
    auto totals = scene.GetProfile().total;
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    double frames = static_cast<double>(scene.GetProfile().frames - before);
    for (int p = 0; p < static_cast<int>(hr::FramePhase::Count); ++p) {
        double spent = scene.GetProfile().total[p] - totals[p];
        state.counters[std::string("us_") + hr::FramePhaseName(static_cast<hr::FramePhase>(p))] =
            frames > 0 ? spent / frames * 1e6 : 0.0;
    }
    hr::Debug::SetEchoToStderr(true);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
