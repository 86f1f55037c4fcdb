// Deferred clips rendered in slices on the game thread.
#include "platform/audio/AudioClipRenderer.h"

#include <chrono>
#include <cstdio>

#include "platform/audio/AudioClip.h"

namespace hr {
namespace {
// Works through a queue of clips within a time budget and sums up each batch in one line. Pump
// takes clips from the front, NotifyRendered adds up their figures, and once the queue is empty
// Pump writes the report that TakeReport hands out once.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

AudioClipRenderer& AudioClipRenderer::Get() {
    static AudioClipRenderer renderer;
    return renderer;
}

void AudioClipRenderer::Enqueue(const std::shared_ptr<AudioClip>& clip) {
    // Held as a weak pointer, so waiting here does not keep a clip alive; Pump skips one that has
    // gone.
    _queue.push_back(clip);
}

void AudioClipRenderer::NotifyRendered(double seconds, double audioSeconds) {
    ++_batchClips;
    _batchSeconds += seconds;
    _batchAudioSeconds += audioSeconds;
}

bool AudioClipRenderer::TakeReport(std::string& line) {
    if (!_reportReady) return false;
    _reportReady = false;
    line = _report;
    return true;
}

bool AudioClipRenderer::Pump(double budgetSeconds) {
    if (!HasWork()) return false;
    double start = Now();
    if (!_inBatch) {
        _inBatch = true;
        _batchStart = start;
    }
    do {
        std::shared_ptr<AudioClip> clip = _queue.front().lock();
        _queue.pop_front();
        if (clip) clip->TryRender(_cancel);  // false when the mixer's offline path rendered it already
    } while (!_queue.empty() && Now() - start < budgetSeconds);
    if (_queue.empty() && _batchClips > 0) {
        char text[160];
        // The first time runs from the batch's first Pump and includes the frames between slices;
        // the second is the rendering time alone.
        std::snprintf(
            text, sizeof text, "Audio: synthesized %d clips (%.1f s of sound) in %.0f ms (%.0f ms of work)",
            _batchClips, _batchAudioSeconds, (Now() - _batchStart) * 1000.0, _batchSeconds * 1000.0);
        _report = text;
        _reportReady = true;
        _batchClips = 0;
        _batchSeconds = _batchAudioSeconds = 0.0;
        _inBatch = false;
    }
    return !_queue.empty();
}

}  // namespace hr
