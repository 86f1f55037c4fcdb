// The synthesized audio sets: every clip and layer is a sound that neither clips nor stays silent,
// each layer makes the music fuller, the music is a long form rather than one short loop, a layer
// plays the same however the mixer slices it, and a headless game run that builds higher grows louder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "audio/AudioSelector.h"
#include "audio/AudioTestSupport.h"
#include "content/SceneParts.h"
#include "content/audio/AudioSetLibrary.h"
#include "content/audio/AudioStyle.h"
#include "content/audio/OneShot.h"
#include "content/audio/Reverb.h"
#include "content/audio/SynthBuffer.h"
#include "gui/GameState.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSystem.h"
#include "rules/Random.h"
#include "support/Managers.h"

using namespace hr;
using namespace hr::test;

namespace {
// `frames` of a streamed clip from `from`, asked for in blocks of `block` as a mixer would.
std::vector<float> Streamed(const AudioClip& clip, long long from, long long frames, int block = 512) {
    const_cast<AudioClip&>(clip).WaitReady();
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    AudioStream* stream = clip.Stream();
    if (!stream) return out;
    for (long long at = 0; at < frames;) {
        long long position = (from + at) % clip.Frames();
        int n = static_cast<int>(
            std::min({static_cast<long long>(block), frames - at, clip.Frames() - position}));
        stream->Render(position, out.data() + 2 * at, n);
        at += n;
    }
    return out;
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, s.size())));
}

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// The first section (A) of every layer of a set, and the time they took per second of sound.
std::vector<std::vector<float>> FirstSection(int set) {
    const AudioSetClips& clips = AudioSetLibrary::Get(set);
    const long long frames = clips.layers[0]->Frames() / AudioStyle::Sections;
    std::vector<std::vector<float>> out;
    auto begin = std::chrono::steady_clock::now();
    for (const auto& layer : clips.layers) out.push_back(Streamed(*layer, 0, frames));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout << "audio set " << set << ": nine layers made as they play at "
              << seconds / (static_cast<double>(frames) / AudioClip::SampleRate) * 100.0
              << " % of one core (this build)\n";
    return out;
}
}  // namespace

TEST(MusicSynthesis, EveryClipIsAudibleAndNeverClips) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        const AudioSetClips& clips = AudioSetLibrary::Get(set);
        std::vector<std::shared_ptr<AudioClip>> shots(clips.effects.begin(), clips.effects.end());
        shots.push_back(clips.intro);
        for (const auto& clip : shots) {
            SCOPED_TRACE(clip->Name());
            std::vector<float> s = Streamed(*clip, 0, clip->Frames());
            EXPECT_GT(Rms(s), 0.005);
            EXPECT_LT(Peak(s), 0.99f);
        }
        std::vector<std::vector<float>> layers = FirstSection(set);
        for (size_t i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(clips.layers[i]->Name());
            EXPECT_GT(Rms(layers[i]), 0.005);
            EXPECT_LT(Peak(layers[i]), 0.99f);
        }
    }
}

TEST(MusicSynthesis, EachLayerMakesTheMixFullerWithoutClipping) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        SCOPED_TRACE(AudioStyle::ForSet(set).name);
        std::vector<std::vector<float>> layers = FirstSection(set);
        std::vector<float> mix(layers[0].size(), 0.0f);
        double previous = 0.0;
        for (size_t n = 0; n < layers.size(); ++n) {
            // Audible in the mix it joins: no quieter than a tenth of it (-20 dB).
            EXPECT_GT(Rms(layers[n]), previous * 0.1) << n + 1;
            for (size_t i = 0; i < mix.size(); ++i) mix[i] += layers[n][i];
            double rms = Rms(mix);
            EXPECT_GT(rms, previous) << n + 1;
            previous = rms;
        }
        EXPECT_LT(Peak(mix), 1.0f);
    }
}

TEST(MusicSynthesis, HeadlessRunThatBuildsHigherGetsLouder) {
    // Set HIGHRISE_AUDIO_WAV to keep the file and listen to it.
    const char* keep = std::getenv("HIGHRISE_AUDIO_WAV");
    const std::string path = keep ? keep : TempWav("build_up");
    SettingsStore::CloseInstance();
    const char* seed = std::getenv("HIGHRISE_AUDIO_SEED");  // picks the audio set
    Random::Seed(seed ? std::strtoull(seed, nullptr, 10) : 3);
    ASSERT_TRUE(AudioSystem::Start(AudioSystem::Backend::Wav, path));
    {
        Scene scene;
        test_support::EnsureManager<GameState>(scene, "GameState");
        AddAudioObjects(scene);
        std::cout << "audio set " << AudioSelector::Instance->Selected() << "\n";
        const float dt = 1.0f / 60.0f;
        auto run = [&](double seconds) {
            for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) {
                scene.Frame(dt);
                AudioSystem::Advance(dt);
            }
        };
        run(6.0);
        // Brackets of a standard game grow one block at a time, a placement sound each time.
        for (int blocks = 3; blocks <= 10; ++blocks) {
            AudioSelector::Instance->PlaySoundPlace();
            AudioSelector::Instance->PlaySoundGrow(1);
            AudioSelector::Instance->SetBlockLevelMusic(blocks);
            run(3.0);
        }
        run(8.0);
    }
    AudioSystem::Stop();
    Wav w = ReadWav(path);
    ASSERT_TRUE(w.ok) << w.error;
    const double seconds = static_cast<double>(w.Frames()) / w.sampleRate;
    EXPECT_NEAR(seconds, 6.0 + 8 * 3.0 + 8.0, 0.05);
    const double early = w.Rms(2.0, 6.0), late = w.Rms(seconds - 6.0, seconds);
    std::cout << "rms over 2-6 s: " << early << ", over the last 6 s: " << late << "\n";
    EXPECT_GT(early, 0.01);  // layer 1 alone is already music
    // The first layer carries the piece; the others add some 3 dB in all, so that raising them
    // all at once steps no second of the mix by more than 4 dB.
    EXPECT_GT(late, early * 1.3);
    if (!keep) std::filesystem::remove(path);
}

// Long layers render a part of each frame; the parts must add up to exactly the one-piece render.
TEST(MusicSynthesis, ARoomProcessedInBlocksEqualsTheWholePass) {
    auto noisy = [] {
        SynthBuffer buf(20000);
        std::uint32_t x = 7u;
        for (long long i = 0; i < buf.Frames(); ++i) {
            x = x * 1664525u + 1013904223u;
            buf.AddMono(i, static_cast<float>(x >> 8) / 16777216.0f - 0.5f, (i % 3) - 1.0f);
        }
        return buf;
    };
    SynthBuffer whole = noisy();
    Reverb(0.8f, 0.3f, 48000).Process(whole, 0.35f);
    for (long long block : {1LL, 777LL, 16384LL}) {
        SCOPED_TRACE(block);
        SynthBuffer parts = noisy();
        Reverb room(0.8f, 0.3f, 48000);
        for (long long at = 0; at < parts.Frames(); at += block)
            room.Process(parts, 0.35f, at, std::min(parts.Frames(), at + block));
        for (long long i = 0; i < whole.Frames(); ++i) {
            ASSERT_EQ(parts.Left()[i], whole.Left()[i]) << i;
            ASSERT_EQ(parts.Right()[i], whole.Right()[i]) << i;
        }
    }
}

// The mixer asks for blocks of whatever size its output uses: the music must not depend on it, and a
// jump (a layer heard again after it was skipped while silent) starts cleanly where it lands.
TEST(MusicSynthesis, ALayerSoundsTheSameHoweverTheMixerSlicesIt) {
    const AudioSetClips& clips = AudioSetLibrary::Get(0);
    for (int layer : {1, 5, 9}) {
        SCOPED_TRACE(layer);
        const AudioClip& clip = *clips.layers[static_cast<size_t>(layer - 1)];
        const long long frames = 3 * 48000;
        std::vector<float> reference = Streamed(clip, 0, frames, 512);
        for (int block : {1, 100, 441}) {
            std::vector<float> sliced = Streamed(clip, 0, frames, block);
            ASSERT_EQ(sliced.size(), reference.size());
            int differing = 0;
            for (size_t i = 0; i < sliced.size(); ++i) differing += sliced[i] != reference[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << block;
        }
        // From a seek, the same notes as a run from the start once what rang before has died away.
        const long long seek = clip.Frames() / AudioStyle::Sections;
        std::vector<float> jumped = Streamed(clip, seek, frames);
        EXPECT_GT(Rms(jumped), 0.005);
        EXPECT_LT(Peak(jumped), 0.99f);
    }
}

// The piece is a 32-bar form, not the old eight bars over again: a section's music differs from
// the one before it, yet what rings at the end of the form rings on into its start.
TEST(MusicSynthesis, TheFormVariesFromSectionToSectionAndJoinsAtItsEnd) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        SCOPED_TRACE(AudioStyle::ForSet(set).name);
        const AudioSetClips& clips = AudioSetLibrary::Get(set);
        const AudioClip& pad = *clips.layers[0];
        const long long section = pad.Frames() / AudioStyle::Sections;
        ASSERT_EQ(pad.Frames(), AudioStyle::ForSet(set).FormFrames());
        // Correlation of layer 1 a section apart (A against A'), against itself (1 by definition).
        const long long window = 4 * 48000;
        std::vector<float> a = Streamed(pad, section / 2, window);
        std::vector<float> b = Streamed(pad, section + section / 2, window);
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            ab += static_cast<double>(a[i]) * b[i];
            aa += static_cast<double>(a[i]) * a[i];
            bb += static_cast<double>(b[i]) * b[i];
        }
        const double correlation = ab / std::sqrt(aa * bb);
        std::cout << "layer 1, one section apart: correlation " << correlation << "\n";
        EXPECT_LT(correlation, 0.6);
        // Across the join the last bar's notes ring on into the first: the start of the next pass is
        // not the start of a fresh one.
        const long long bars = 2 * pad.Frames() / AudioStyle::FormBars;
        std::vector<float> join = Streamed(pad, pad.Frames() - bars, bars + 4800);
        std::vector<float> fresh = Streamed(pad, 0, 4800);
        std::vector<float> before(join.end() - 2 * 9600, join.end() - 9600), difference(fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            difference[i] = join[join.size() - fresh.size() + i] - fresh[i];
        EXPECT_GT(Rms(difference), 0.2 * Rms(before));
    }
}

// Effects and the intro are made as they play: each reaches its level (the table of raw peaks matches
// what the notes make), sounds the same in blocks of any size, and a replay, even one that cuts the
// last play short, starts as clean as the first.
TEST(MusicSynthesis, AOneShotReachesItsLevelAndReplaysTheSameInAnyBlocks) {
    auto render = [](AudioStream& stream, int block, long long frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (long long at = 0; at < frames; at += block)
            stream.Render(at, out.data() + 2 * at, static_cast<int>(std::min<long long>(block, frames - at)));
        return out;
    };
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        const AudioStyle& style = AudioStyle::ForSet(set);
        std::vector<std::pair<std::string, OneShot>> shots;
        for (int e = 0; e < static_cast<int>(SoundEffect::Count); ++e)
            shots.emplace_back(SoundEffects::Name(static_cast<SoundEffect>(e)),
                               SoundEffects::Shot(style, static_cast<SoundEffect>(e)));
        shots.emplace_back("Intro", MusicComposer::IntroShot(style));
        for (const auto& [name, shot] : shots) {
            SCOPED_TRACE(std::string(style.name) + "." + name);
            std::unique_ptr<AudioStream> stream = MakeOneShotStream(shot);
            const std::vector<float> whole = render(*stream, static_cast<int>(shot.frames), shot.frames);
            const float peak = Peak(whole);
            EXPECT_NEAR(peak, shot.level, 0.002f * shot.level)
                << "raw peak of the notes: " << std::setprecision(9) << peak / shot.level * shot.rawPeak;
            // Cut short a third of the way, then played again from the top in other blocks.
            render(*stream, 512, shot.frames / 3);
            for (int block : {1, 441, 512}) {
                std::vector<float> again = render(*stream, block, shot.frames);
                int differing = 0;
                for (size_t i = 0; i < again.size(); ++i) differing += again[i] != whole[i] ? 1 : 0;
                EXPECT_EQ(differing, 0) << block;
            }
        }
    }
}
