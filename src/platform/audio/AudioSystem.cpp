// The SDL audio device, the WAV file output and the silent fallback.
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/WavWriter.h"

namespace hr {
namespace {
// Feeds the engine's mix to an SDL device or a WAV file. SDL pulls audio through DeviceCallback,
// while for a WAV file Advance renders the given seconds in chunks and writes them. Start closes
// the previous output first and sets the driver to Output only once the new one is open; Stop sets
// it back to GameTime. Both share one State, created on first use.
constexpr int kChunkFrames = 1024;
constexpr int kDeviceFrames = 512;

struct State {
    AudioSystem::Backend active = AudioSystem::Backend::None;
    SDL_AudioDeviceID device = 0;
    // Kept apart from the device so that Stop quits the SDL subsystem only if it was started here.
    bool sdlAudioInit = false;
    WavWriter wav;
    // The part of a frame left over from the last Advance, always below one.
    double pendingFrames = 0.0;
    std::vector<float> chunk = std::vector<float>(kChunkFrames * 2);
};
State& S() {
    static State s;
    return s;
}

// SDL calls this on its audio thread. A stereo frame is two floats, 8 bytes, so 4096 bytes make
// 512 frames.
void SDLCALL DeviceCallback(void*, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * 2);
    AudioEngine::Get().Render(reinterpret_cast<float*>(stream), frames);
}

bool StartSdl() {
    State& s = S();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() +
                          "); the game plays on silently");
        return false;
    }
    s.sdlAudioInit = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // A short device buffer: closing the device waits for up to two of them, and quitting should
    // not take longer than a frame or two.
    want.samples = kDeviceFrames;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware wants; the mixer always runs at 48 kHz stereo float.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() +
                          "); the game plays on silently");
        // Undoes the start above, so a failed open leaves nothing for Stop to close.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudioInit = false;
        return false;
    }
    // SDL opens devices paused, so the driver is already Output when the first callback comes
    // after the unpause below.
    AudioEngine::Get().SetDriver(AudioEngine::Driver::Output);
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}
}  // namespace

bool AudioSystem::Start(Backend backend, const std::string& wavPath) {
    // Stop also puts the driver on GameTime, so backend None and a failed start need no further
    // step.
    Stop();
    State& s = S();
    bool ok = true;
    if (backend == Backend::Sdl) {
        ok = StartSdl();
        if (ok) s.active = Backend::Sdl;
    } else if (backend == Backend::Wav) {
        if (wavPath.empty() || !s.wav.Open(wavPath, AudioClip::SampleRate, 2)) {
            Debug::LogWarning("Audio: cannot write the WAV file \"" + wavPath +
                              "\"; the game plays on silently");
            ok = false;
        } else {
            AudioEngine::Get().SetDriver(AudioEngine::Driver::Output);
            s.active = Backend::Wav;
            s.pendingFrames = 0.0;
        }
    }
    return ok;
}

void AudioSystem::Advance(double seconds) {
    State& s = S();
    // Written as a negated test so that NaN is turned away along with zero and negative times.
    if (s.active != Backend::Wav || !(seconds > 0.0)) return;
    AudioEngine& engine = AudioEngine::Get();
    // Commands staged so far must reach the ring before mixing, or they would miss this stretch of
    // audio.
    engine.Commit();
    s.pendingFrames += seconds * AudioClip::SampleRate;
    // Carrying the fraction stops drift: at 48 kHz, steps of 0.01005 s are 482.4 frames each, so
    // three calls write 482, 482 and 483.
    auto frames = static_cast<long long>(s.pendingFrames);
    s.pendingFrames -= static_cast<double>(frames);
    // The chunk buffer bounds each pass: 2500 frames go out as 1024, 1024 and 452.
    while (frames > 0) {
        int n = static_cast<int>(std::min<long long>(frames, kChunkFrames));
        // No device is waiting here, so the mixer may wait for clips instead of leaving silence in
        // the file.
        engine.Render(s.chunk.data(), n, true);
        s.wav.Write(s.chunk.data(), n);
        frames -= n;
    }
}

void AudioSystem::Stop() {
    State& s = S();
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // returns once the callback has finished
        s.device = 0;
    }
    if (s.sdlAudioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudioInit = false;
    }
    s.wav.Close();
    s.active = Backend::None;
    // Comes after the device is closed, so the callback has ended before game time starts to move
    // the voices.
    AudioEngine::Get().SetDriver(AudioEngine::Driver::GameTime);
}

void AudioSystem::SetOutputPaused(bool paused) {
    if (S().device) SDL_PauseAudioDevice(S().device, paused ? 1 : 0);
}

AudioSystem::Backend AudioSystem::Active() {
    return S().active;
}

long long AudioSystem::WavFramesWritten() {
    return S().wav.FramesWritten();
}

}  // namespace hr
