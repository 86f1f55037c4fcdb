// The audio device behind the mixer: the SDL device in a windowed run, none in headless runs (or a
// WAV file when asked). The app starts it once, advances it each frame in headless runs, and stops it.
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
};

}  // namespace hr
