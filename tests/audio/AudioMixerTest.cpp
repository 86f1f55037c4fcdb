// The mixer through its real outputs: sources at known positions, layers locked to the sample (streamed
// ones too), decibel parameters, the WAV file, deferred clips, and voices moving on game time without
// output.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/AudioTestSupport.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace hr;
using namespace hr::test;

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;

// Frame index encoded by RampClip, read back from the WAV (int16 rounding may take one off).
long long RampFrame(std::int16_t v) {
    return (v + 1) / 2;
}

class WavMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        _path = TempWav(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(AudioSystem::Start(AudioSystem::Backend::Wav, _path));
    }
    void TearDown() override {
        AudioSystem::Stop();
        std::filesystem::remove(_path);
    }
    AudioSource* AddSource(const std::string& name, std::shared_ptr<AudioClip> clip) {
        auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // One frame as the app runs it: the scene, then the mix of that frame's time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(kFrameTime);
            AudioSystem::Advance(kFrameTime);
        }
    }
    Wav Finish() {
        AudioSystem::Stop();
        return ReadWav(_path);
    }

    Scene scene;
    std::string _path;
};
}  // namespace

TEST_F(WavMixTest, HeaderDescribesTheSamplesWritten) {
    AddSource("tone", ConstantClip(1.0, 0.25f))->Play();
    Frames(30);  // half a second
    Wav w = Finish();
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.sampleRate, 48000);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.Frames(), 24000);
    EXPECT_EQ(w.dataSize, 24000u * 4);
    EXPECT_EQ(w.riffSize, 36 + w.dataSize);
    EXPECT_EQ(w.fileSize, 44 + w.dataSize);
    EXPECT_NEAR(w.At(20000, 0), 0.25 * 32767, 2);
}

TEST_F(WavMixTest, SourceStartsAtTheSetSamplePosition) {
    struct Case {
        const char* name;
        long long set;
        bool loop;
        bool playing;          // after the set
        long long firstFrame;  // clip frame heard first, when playing
    };
    const Case cases[] = {
        {"inside", 5000, false, true, 5000},
        {"negative", -40, false, true, 0},
        {"past the end, looping", 16000 + 1234, true, true, 1234},
        {"past the end, not looping", 16000 + 1234, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSystem::Start(AudioSystem::Backend::Wav, _path);
        AudioSource* s = AddSource(c.name, RampClip(16000));
        s->loop = c.loop;
        s->Play();
        s->SetTimeSamples(c.set);
        EXPECT_EQ(s->IsPlaying(), c.playing);
        if (c.playing) {
            EXPECT_EQ(s->GetTimeSamples(), c.firstFrame);  // seen at once, before any mixing
        }
        Frames(6);  // 4800 frames
        EXPECT_EQ(s->IsPlaying(), c.playing);
        Wav w = Finish();
        ASSERT_TRUE(w.ok) << w.error;
        if (c.playing) {
            EXPECT_EQ(RampFrame(w.At(0, 0)), c.firstFrame);
            EXPECT_EQ(RampFrame(w.At(1000, 0)), c.firstFrame + 1000);
            EXPECT_EQ(s->GetTimeSamples(), c.firstFrame + 4800);
        } else {
            EXPECT_EQ(w.At(0, 0), 0);
            EXPECT_EQ(w.At(1000, 0), 0);
        }
        scene.Destroy(s->gameObject());
    }
}

TEST_F(WavMixTest, LayersStartedTogetherOrSyncedStayLockedToTheSample) {
    // Base on the left, layer on the right, the same ramp: locked means both channels equal.
    AudioSource* base = AddSource("base", RampClip(12000, true));
    AudioSource* late = AddSource("late", RampClip(12000, false));
    AudioSource* together = AddSource("together", RampClip(12000, false));
    base->loop = late->loop = together->loop = true;
    together->volume = 0.0f;  // heard only in the second half
    base->Play();
    together->Play();
    together->SyncTimeSamplesTo(*base);
    Frames(20);
    // A layer started much later joins at the base's position, however late the mixer takes the command.
    late->Play();
    late->SyncTimeSamplesTo(*base);
    Frames(40);
    late->Stop();
    together->volume = 1.0f;
    Frames(40);
    Wav w = Finish();
    ASSERT_TRUE(w.ok) << w.error;
    const long long lateFrom = 20 * 800 + 1024,
                    togetherFrom = 60 * 800 + 1024;  // after each change reaches the mixer
    int mismatches = 0;
    for (long long f = lateFrom; f < 60 * 800; ++f) mismatches += w.At(f, 0) != w.At(f, 1);
    for (long long f = togetherFrom; f < w.Frames(); ++f) mismatches += w.At(f, 0) != w.At(f, 1);
    EXPECT_EQ(mismatches, 0);
    EXPECT_NE(w.At(lateFrom, 1), 0);
    EXPECT_EQ(base->GetTimeSamples(), together->GetTimeSamples());
}

// Music made as it plays: a stream writes the ramp of RampClip for the clip positions it is asked for,
// and notes each position that does not follow on from the last one (the clip starting over is none).
class RampStream : public AudioStream {
public:
    explicit RampStream(std::vector<long long>& jumps) : _jumps(jumps) {}
    void Render(long long position, float* out, int frames) override {
        if (position != _next && !(position == 0 && _next == 12000)) _jumps.push_back(position);
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = 0.0f;
            out[2 * i + 1] = static_cast<float>(2 * (position + i)) / 32768.0f;
        }
        _next = position + frames;
    }

private:
    std::vector<long long>& _jumps;
    long long _next = -1;
};

TEST_F(WavMixTest, AStreamSkippedWhileSilentPlaysLockedToTheLayerItFollowsOnceHeard) {
    int made = 0;
    std::vector<long long> jumps;
    auto clip = AudioClip::Streamed("stream", 12000, [&] {
        ++made;
        return std::make_unique<RampStream>(jumps);
    });
    AudioMixer mixer("test");
    AudioMixerGroup group = mixer.AddGroup("Layer", "LayerVolume", AudioMixer::MinDecibels);
    AudioSource* base = AddSource("base", RampClip(12000, true));
    AudioSource* layer = AddSource("layer", clip);
    layer->outputAudioMixerGroup = group;
    base->loop = layer->loop = true;
    Frames(2);  // the new group's gain settles at silence
    base->Play();
    layer->Play();
    layer->SyncTimeSamplesTo(*base);
    Frames(20);
    EXPECT_TRUE(jumps.empty());  // silent so far: not asked for a sample
    ASSERT_TRUE(mixer.SetFloat("LayerVolume", 0.0f));
    Frames(40);  // 32000 frames: the layer's clip wraps twice
    Wav w = Finish();
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(made, 1);
    // One start, where the voice had got to while silent.
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_GT(jumps[0], 0);
    const long long heardFrom = 22 * 800 + 1024;  // after the change reaches the mixer and its ramp
    int mismatches = 0;
    for (long long f = heardFrom; f < w.Frames(); ++f) mismatches += w.At(f, 0) != w.At(f, 1);
    EXPECT_EQ(mismatches, 0);
    EXPECT_NE(w.At(heardFrom, 1), 0);
    EXPECT_EQ(w.At(22 * 800 - 100, 1), 0);  // nothing of it before
}

TEST_F(WavMixTest, MixerParametersScaleTheirGroupsInDecibels) {
    struct Case {
        float decibels;
        double gain;
    };
    const Case cases[] = {{0.0f, 1.0},    {-6.0206f, 0.5}, {-20.0f, 0.1},
                          {6.0206f, 2.0}, {-80.0f, 0.0},   {-200.0f, 0.0}};
    AudioMixer mixer("test");
    AudioMixerGroup group = mixer.AddGroup("Layer", "LayerVolume");
    AudioMixerGroup other = mixer.AddGroup("Other");
    AudioSource* inGroup = AddSource("inGroup", ConstantClip(30.0, 0.2f));
    AudioSource* outside = AddSource("outside", ConstantClip(30.0, 0.1f));
    inGroup->outputAudioMixerGroup = group;
    outside->outputAudioMixerGroup = other;
    inGroup->Play();
    outside->Play();
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("LayerVolume", c.decibels));
        Frames(10);
    }
    Wav w = Finish();
    ASSERT_TRUE(w.ok) << w.error;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].decibels);
        long long probe = static_cast<long long>(i) * 8000 + 6000;  // past the gain ramp of the change
        double expected = (0.2 * cases[i].gain + 0.1) * 32767.0;
        EXPECT_NEAR(w.At(probe, 0), expected, 3.0);
        EXPECT_NEAR(w.At(probe, 1), expected, 3.0);
    }
    float db = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("LayerVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);  // clamped to the silent level
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("LayerVolume", std::nanf("")));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
}

TEST(AudioWithoutOutput, VoicesMoveOnGameTimeAndEndWhenTheirClipWould) {
    AudioSystem::Stop();
    Scene scene;
    auto* s = scene.CreateObject("s")->AddComponent<AudioSource>();
    s->clip = ConstantClip(0.5, 0.1f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    for (int i = 0; i < 15; ++i) scene.Frame(kFrameTime);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(static_cast<double>(s->GetTimeSamples()), 0.25 * 48000, 0.02 * 48000);
    for (int i = 0; i < 20; ++i) scene.Frame(kFrameTime);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetTimeSamples(), 0);
}

TEST(AudioWithoutOutput, BadWavPathFallsBackToSilenceWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Start(AudioSystem::Backend::Wav, "/nonexistent-dir/x/out.wav"));
    EXPECT_EQ(AudioSystem::Active(), AudioSystem::Backend::None);
    EXPECT_TRUE(log.Contains("cannot write the WAV file"));
}

// The device path: SDL's dummy driver pulls the mix from its own thread, as a real device does.
TEST(AudioDevice, DeviceThreadMixesAndReportsPositionsBack) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Scene scene;
    auto* s = scene.CreateObject("s")->AddComponent<AudioSource>();
    s->clip = ConstantClip(0.3, 0.1f);
    if (!AudioSystem::Start(AudioSystem::Backend::Sdl)) GTEST_SKIP() << "no SDL audio driver here";
    s->Play();
    scene.Frame(kFrameTime);  // commits the play
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    long long seen = 0;
    while (std::chrono::steady_clock::now() < until && s->IsPlaying()) {
        seen = std::max(seen, s->GetTimeSamples());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        scene.Frame(kFrameTime);
    }
    AudioSystem::Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_GT(seen, 0);
}

// The device hand-over: the device keeps mixing between the frame that reads a position and the moment
// the frame's commands reach it. A synced layer must still land on the base's sample then.
TEST(AudioDevice, SyncHoldsAcrossTheDeviceLatency) {
    AudioSystem::Stop();
    AudioEngine& engine = AudioEngine::Get();
    Scene scene;
    auto* base = scene.CreateObject("base")->AddComponent<AudioSource>();
    auto* layer = scene.CreateObject("layer")->AddComponent<AudioSource>();
    base->clip = RampClip(12000, true);
    layer->clip = RampClip(12000, false);
    engine.SetDriver(AudioEngine::Driver::Output);  // this test is the device
    std::vector<float> out(2 * 512);
    base->Play();
    engine.Commit();
    engine.Render(out.data(), 512);
    EXPECT_EQ(base->GetTimeSamples(), 512);
    layer->Play();
    layer->SyncTimeSamplesTo(*base);
    engine.Render(out.data(), 512);  // the device runs on before the frame's commands are handed over
    engine.Commit();
    engine.Render(out.data(), 256);
    EXPECT_EQ(base->GetTimeSamples(), 1280);
    EXPECT_EQ(layer->GetTimeSamples(), 1280);
    for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    engine.SetDriver(AudioEngine::Driver::GameTime);
}
