// The synthesized audio sets: every clip renders to a sound that neither clips nor stays silent,
// loops join without a seam, each layer makes the music fuller, and a headless game run that builds
// higher grows louder. Synthesis time is measured and printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "audio/AudioSelector.h"
#include "audio/AudioTestSupport.h"
#include "content/SceneParts.h"
#include "content/audio/AudioSetLibrary.h"
#include "content/audio/AudioStyle.h"
#include "rules/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSystem.h"

using namespace hr;
using namespace hr::test;

namespace {
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out(static_cast<size_t>(clip.Frames()) * 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Data()[i] / 32768.0f;
    return out;
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, s.size())));
}

const AudioSetClips& RenderedSet(int set) {
    const AudioSetClips& clips = AudioSetLibrary::Get(set);
    auto begin = std::chrono::steady_clock::now();
    double audioSeconds = 0.0;
    // Clips render in parallel here (the game renders in the background, in order of need).
    std::vector<std::shared_ptr<AudioClip>> all(clips.effects.begin(), clips.effects.end());
    all.push_back(clips.intro);
    all.insert(all.end(), clips.layers.begin(), clips.layers.end());
    for (const auto& c : all)
        if (!c->IsReady()) audioSeconds += c->LengthSeconds();
    std::vector<std::thread> workers;
    for (const auto& c : all) workers.emplace_back([c] { c->WaitReady(); });
    for (std::thread& t : workers) t.join();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (audioSeconds > 0.0)
        std::cout << "audio set " << set << " (" << AudioStyle::ForSet(set).name << "): " << audioSeconds
                  << " s of sound synthesized in " << ms << " ms, clips in parallel; the intro took "
                  << clips.intro->RenderSeconds() * 1000.0 << " ms, layer 1 "
                  << clips.layers[0]->RenderSeconds() * 1000.0 << " ms\n";
    return clips;
}
}  // namespace

TEST(MusicSynthesis, EveryClipIsAudibleAndNeverClips) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        const AudioSetClips& clips = RenderedSet(set);
        std::vector<std::shared_ptr<AudioClip>> all(clips.effects.begin(), clips.effects.end());
        all.push_back(clips.intro);
        all.insert(all.end(), clips.layers.begin(), clips.layers.end());
        for (const auto& clip : all) {
            SCOPED_TRACE(clip->Name());
            ASSERT_TRUE(clip->IsReady());
            std::vector<float> s = Samples(*clip);
            float peak = 0.0f;
            for (float v : s) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(Rms(s), 0.005);
            EXPECT_LT(peak, 0.99f);
        }
    }
}

TEST(MusicSynthesis, LoopsJoinWithoutASeam) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        const AudioSetClips& clips = RenderedSet(set);
        for (const auto& layer : clips.layers) {
            SCOPED_TRACE(layer->Name());
            std::vector<float> s = Samples(*layer);
            const size_t n = s.size() / 2;
            float largestStep = 0.0f;
            for (size_t i = 1; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    largestStep = std::max(largestStep, std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]));
            for (int c = 0; c < 2; ++c)
                EXPECT_LE(std::fabs(s[static_cast<size_t>(c)] - s[2 * (n - 1) + c]), largestStep);
            // Every layer fits a whole number of times into the base layer's loop.
            EXPECT_EQ(clips.layers[0]->Frames() % layer->Frames(), 0);
        }
    }
}

TEST(MusicSynthesis, EachLayerMakesTheMixFullerWithoutClipping) {
    for (int set = 0; set < AudioStyle::SetCount; ++set) {
        SCOPED_TRACE(AudioStyle::ForSet(set).name);
        const AudioSetClips& clips = RenderedSet(set);
        const long long frames = clips.layers[0]->Frames();
        std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
        double previous = 0.0;
        for (const auto& layer : clips.layers) {
            // Audible in the mix it joins: no quieter than a tenth of it (-20 dB).
            EXPECT_GT(Rms(Samples(*layer)), previous * 0.1) << layer->Name();
            const long long length = layer->Frames();
            for (long long f = 0; f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    mix[static_cast<size_t>(2 * f + c)] += layer->Data()[2 * (f % length) + c] / 32768.0f;
            double rms = Rms(mix);
            EXPECT_GT(rms, previous) << layer->Name();
            previous = rms;
        }
        float peak = 0.0f;
        for (float v : mix) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1.0f);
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
    EXPECT_GT(late, early * 1.8);
    if (!keep) std::filesystem::remove(path);
}
