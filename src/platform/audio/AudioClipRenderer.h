// The background thread that renders deferred clips in the order they were prepared. It renders only
// while an audio output runs (nobody listens otherwise), and it keeps the figures of its work so the
// game thread can log how long synthesis took.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hr {

class AudioClip;

class AudioClipRenderer {
public:
    static AudioClipRenderer& Get();
    ~AudioClipRenderer();

    void Enqueue(const std::shared_ptr<AudioClip>& clip);
    // The output's on/off switch: queued clips wait while it is off.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    // Blocks until the clip is ready (someone else renders it).
    void WaitUntilReady(const AudioClip& clip);
    // Called by a clip after it has rendered.
    void NotifyRendered(double seconds, double audioSeconds);
    // A line on the last finished batch of renders, once; false when there is nothing new.
    bool TakeReport(std::string& line);
    const std::atomic<bool>& CancelFlag() const { return _cancel; }
    int QueuedCount();
    // Without threads (the browser build) the game thread renders the next queued clip here, once
    // a frame; elsewhere the background thread does and this does nothing.
    void RenderNext();

private:
    AudioClipRenderer() = default;
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<std::weak_ptr<AudioClip>> _queue;
    std::thread _thread;
    std::atomic<bool> _cancel{false};
    bool _enabled = false;
    bool _busy = false;
    int _batchClips = 0;
    double _batchSeconds = 0.0;
    double _batchAudioSeconds = 0.0;
    bool _reportReady = false;
    std::string _report;
};

}  // namespace hr
