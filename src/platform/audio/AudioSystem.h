// The audio device behind the mixer: the SDL device in a windowed run, none in headless runs (or a
// WAV file when asked). The app starts it once, advances it each frame in headless runs, and stops it.
// Without an output the voices still move on game time, so sounds end when they would have.
#pragma once
#include <string>

namespace hr {

class AudioSystem {
public:
    enum class Backend { None, Sdl, Wav };
    // False (with a log line) when the device cannot open; the game then plays on silently.
    static bool Start(Backend backend, const std::string& wavPath = "");
    // Headless runs mix `seconds` of audio into the WAV file, keeping it in step with game time.
    static void Advance(double seconds);
    static void Stop();
    static Backend Active();
    // Silences the SDL device while the app is away (a hidden browser page keeps playing otherwise).
    static void SetOutputPaused(bool paused);
    // Frames written to the WAV file so far (0 with another backend).
    static long long WavFramesWritten();
};

}  // namespace hr
