// A clip of 48 kHz stereo sound. Most hold PCM samples as interleaved int16, either from the start or
// made deferred, with a length and a render function that fills them later on the renderer's queue
// (synthesized sounds), whole or a part of each frame, so building a scene never waits for synthesis.
// A streamed clip holds no samples: the mixer asks its stream for them as it plays (the music).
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

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    // Fills `frames` stereo frames of interleaved float samples in [-1, 1]; it should return early
    // once `cancel` is set (the program is closing).
    using RenderFunction =
        std::function<void(float* interleaved, long long frames, const std::atomic<bool>& cancel)>;

    // A render in parts: each call does a few milliseconds of it and returns true once
    // `interleaved` holds the whole clip. Every part runs on the thread that claimed the clip.
    using RenderStep =
        std::function<bool(float* interleaved, long long frames, const std::atomic<bool>& cancel)>;

    using StreamFactory = std::function<std::unique_ptr<AudioStream>()>;

    AudioClip(std::string name, long long frames, RenderStep step);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Ready clips from samples; interleaved stereo (an odd trailing sample is dropped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, const std::vector<float>& interleaved);
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                const std::vector<std::int16_t>& interleaved);
    static std::shared_ptr<AudioClip> Deferred(std::string name, long long frames, RenderFunction render);
    static std::shared_ptr<AudioClip> Stepped(std::string name, long long frames, RenderStep step);
    // A clip whose stream is made when it is first prepared (on the game thread), so a set that is
    // never heard costs nothing.
    static std::shared_ptr<AudioClip> Streamed(std::string name, long long frames, StreamFactory make);

    const std::string& Name() const { return _name; }
    long long Frames() const { return _frames; }
    double LengthSeconds() const { return static_cast<double>(_frames) / SampleRate; }

    // The samples after the clip has rendered (2 per frame), null before: any thread may ask.
    const std::int16_t* Data() const { return _data.load(std::memory_order_acquire); }
    // The stream of a streamed clip once it is prepared, null otherwise.
    AudioStream* Stream() const { return _stream.load(std::memory_order_acquire); }
    bool IsReady() const { return Data() != nullptr || Stream() != nullptr; }
    // Seconds the render function took (0 for clips made from samples), and its longest part.
    double RenderSeconds() const { return _renderSeconds; }
    double LongestStepSeconds() const { return _longestStep; }

    // Queues the clip on the renderer; it renders after the next frames while an audio output runs.
    void Prepare();
    // Renders the clip on the calling thread unless it is ready or being rendered elsewhere, and waits
    // until it is ready. Used by offline mixing, which must not skip a note, and by tests.
    void WaitReady();

private:
    friend class AudioClipRenderer;
    enum State : int { Pending = 0, Rendering = 1, Ready = 2 };
    // Claims the clip (or goes on with it) and renders parts of it until `budgetSeconds` have
    // passed, always at least one; true once it is ready.
    bool RenderFor(double budgetSeconds, const std::atomic<bool>& cancel);
    void MakeStream();

    std::string _name;
    long long _frames = 0;
    RenderStep _step;
    std::vector<float> _rendering;  // the float samples while the parts are being rendered
    std::vector<std::int16_t> _samples;
    std::atomic<const std::int16_t*> _data{nullptr};
    StreamFactory _makeStream;
    std::unique_ptr<AudioStream> _ownedStream;
    std::atomic<AudioStream*> _stream{nullptr};
    std::atomic<int> _state{Pending};
    std::atomic<bool> _queued{false};
    double _renderSeconds = 0.0;
    double _longestStep = 0.0;
};

}  // namespace hr
