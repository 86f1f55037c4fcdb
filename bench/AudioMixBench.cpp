// The music's cost on the audio callback: the nine layers of a set made as they play and mixed by
// the engine, in the blocks an output asks for. One iteration is one second of sound, so the CPU
// time in milliseconds over ten is the share of one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/audio/AudioSetLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"

namespace {

void BM_MusicMixNineLayers(benchmark::State& state) {
    hr::AudioEngine& engine = hr::AudioEngine::Get();
    engine.SetDriver(hr::AudioEngine::Driver::Output);
    const hr::AudioSetClips& clips = hr::AudioSetLibrary::Get(static_cast<int>(state.range(0)));
    std::vector<int> voices;
    for (const auto& layer : clips.layers) {
        layer->WaitReady();
        int voice = engine.AllocateVoice();
        engine.Play(voice, layer, true, 1.0f, -1);
        voices.push_back(voice);
    }
    engine.Commit();
    constexpr int kBlock = 512;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < hr::AudioClip::SampleRate; done += kBlock)
            engine.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    for (int voice : voices) engine.ReleaseVoice(voice);
    engine.Commit();
    engine.Render(nullptr, 0);
}
BENCHMARK(BM_MusicMixNineLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
