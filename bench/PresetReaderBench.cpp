// The preset readers on the shipped standard preset file: the lenient document reader and the strict
// check that guards preset files and saved games.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "production/BuildingPreset.h"
#include "records/PersistenceManager.h"

namespace {

// Binary mode keeps the bytes exactly as they are on disk. A file that cannot be opened gives an
// empty string, which BM_PresetReadDocument takes as its sign to skip.
std::string StandardPresets() {
    std::ifstream in(std::string(HIGHRISE_SOURCE_ASSETS) + "/presets/standard.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_PresetReadDocument(benchmark::State& state) {
    std::string text = StandardPresets();
    if (text.empty()) {
        state.SkipWithError("no standard preset file");
        return;
    }
    // DoNotOptimize keeps each result alive, so the compiler cannot drop a read whose outcome
    // nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(hr::BuildingPreset::ReadDocument(text));
    // Each iteration goes through the whole text once, so the bytes processed are iterations times
    // its size, reported as a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PresetReadDocument)->Unit(benchmark::kMicrosecond);

void BM_PresetStrictCheck(benchmark::State& state) {
    // The echo setting outlives this function, so it is turned back on after the loop.
    hr::Debug::SetEchoToStderr(false);
    std::string text = StandardPresets();
    for (auto _ : state) benchmark::DoNotOptimize(hr::PersistenceManager::IsValidPresetsString(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    hr::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_PresetStrictCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
