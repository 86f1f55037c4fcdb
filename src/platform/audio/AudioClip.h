// A clip of 48 kHz stereo sound: PCM samples held as interleaved int16, or a stream that holds no samples
// and that the mixer asks for them as it plays (the music, the sound effects, the intro).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hr {

// Sound made as it plays. The mixer asks for the frames of a clip position by position, in order while
// nothing jumps; a jump (a seek, or frames skipped while the clip was silent) starts afresh there.
// Called on the mixing side only: it must not lock or allocate.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes (not adds) `frames` interleaved stereo frames from `position`, never past the clip's end.
    virtual void Render(long long position, float* interleaved, int frames) = 0;
};

class AudioClip {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    using StreamFactory = std::function<std::unique_ptr<AudioStream>()>;

    AudioClip(std::string name, long long frames);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Ready clips from samples; interleaved stereo (an odd trailing sample is dropped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, const std::vector<float>& interleaved);
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                const std::vector<std::int16_t>& interleaved);
    // A clip whose stream is made when it is first prepared (on the game thread), so a set that is
    // never heard costs nothing.
    static std::shared_ptr<AudioClip> Streamed(std::string name, long long frames, StreamFactory make);

    const std::string& Name() const { return _name; }
    long long Frames() const { return _frames; }
    double LengthSeconds() const { return static_cast<double>(_frames) / SampleRate; }

    // The samples of a clip made from samples (2 per frame), null for a streamed one: any thread may ask.
    const std::int16_t* Data() const { return _data.load(std::memory_order_acquire); }
    // The stream of a streamed clip once it is prepared, null otherwise.
    AudioStream* Stream() const { return _stream.load(std::memory_order_acquire); }
    bool IsReady() const { return Data() != nullptr || Stream() != nullptr; }
    // Makes a streamed clip's stream, once; the mixer calls it when the clip is about to be heard.
    void Prepare();
    // The same, for offline mixing, which must not skip a note, and for tests.
    void WaitReady() { Prepare(); }

private:
    enum State : int { Pending = 0, Making = 1, Ready = 2 };

    std::string _name;
    long long _frames = 0;
    std::vector<std::int16_t> _samples;
    std::atomic<const std::int16_t*> _data{nullptr};
    StreamFactory _makeStream;
    std::unique_ptr<AudioStream> _ownedStream;
    std::atomic<AudioStream*> _stream{nullptr};
    std::atomic<int> _state{Pending};
};

}  // namespace hr
