// The queue of deferred clips, rendered on the game thread a slice of each frame at a time in the
// order they were prepared (a browser build has no thread to give it). It renders only while an
// audio output runs (nobody listens otherwise), and it keeps the figures of its work so the game
// can log how long synthesis took.
#pragma once
#include <atomic>
#include <deque>
#include <memory>
#include <string>

namespace hr {

class AudioClip;

class AudioClipRenderer {
public:
    static AudioClipRenderer& Get();

    void Enqueue(const std::shared_ptr<AudioClip>& clip);
    // The output's on/off switch: queued clips wait while it is off.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    // Renders queued clips until `budgetSeconds` have passed (always at least one clip); the app
    // calls it after each presented frame. True while clips are still waiting.
    bool Pump(double budgetSeconds);
    bool HasWork() const { return _enabled && !_queue.empty(); }
    // Called by a clip after it has rendered.
    void NotifyRendered(double seconds, double audioSeconds);
    // A line on the last finished batch of renders, once; false when there is nothing new.
    bool TakeReport(std::string& line);
    // Never set: renders run on the game thread and end before the program does.
    const std::atomic<bool>& CancelFlag() const { return _cancel; }
    int QueuedCount() const { return static_cast<int>(_queue.size()); }

private:
    AudioClipRenderer() = default;

    std::deque<std::weak_ptr<AudioClip>> _queue;
    std::atomic<bool> _cancel{false};
    bool _enabled = false;
    bool _inBatch = false;
    double _batchStart = 0.0;
    int _batchClips = 0;
    double _batchSeconds = 0.0;
    double _batchAudioSeconds = 0.0;
    bool _reportReady = false;
    std::string _report;
};

}  // namespace hr
