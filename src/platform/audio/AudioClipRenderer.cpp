// Background rendering of deferred clips.
#include "platform/audio/AudioClipRenderer.h"

#include <chrono>
#include <cstdio>

#include "platform/audio/AudioClip.h"

namespace hr {

AudioClipRenderer& AudioClipRenderer::Get() {
    static AudioClipRenderer renderer;
    return renderer;
}

AudioClipRenderer::~AudioClipRenderer() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _cancel = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void AudioClipRenderer::Enqueue(const std::shared_ptr<AudioClip>& clip) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(clip);
#ifndef __EMSCRIPTEN__
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
#endif
    }
    _wake.notify_all();
}

void AudioClipRenderer::SetEnabled(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _enabled = enabled;
    }
    _wake.notify_all();
}

int AudioClipRenderer::QueuedCount() {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(_queue.size()) + (_busy ? 1 : 0);
}

void AudioClipRenderer::WaitUntilReady(const AudioClip& clip) {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return clip.IsReady() || _cancel.load(); });
}

void AudioClipRenderer::NotifyRendered(double seconds, double audioSeconds) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_batchClips;
        _batchSeconds += seconds;
        _batchAudioSeconds += audioSeconds;
    }
    _done.notify_all();
}

void AudioClipRenderer::RenderNext() {
#ifdef __EMSCRIPTEN__
    std::shared_ptr<AudioClip> clip;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_enabled) return;
        while (!clip && !_queue.empty()) {
            clip = _queue.front().lock();
            _queue.pop_front();
        }
    }
    if (clip) clip->TryRender(_cancel);
#endif
}

bool AudioClipRenderer::TakeReport(std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_reportReady) return false;
    _reportReady = false;
    line = _report;
    return true;
}

void AudioClipRenderer::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    auto batchStart = std::chrono::steady_clock::now();
    bool inBatch = false;
    while (!_cancel) {
        _wake.wait(lock, [&] { return _cancel.load() || (_enabled && !_queue.empty()); });
        if (_cancel) break;
        if (!inBatch) {
            inBatch = true;
            batchStart = std::chrono::steady_clock::now();
        }
        std::shared_ptr<AudioClip> clip = _queue.front().lock();
        _queue.pop_front();
        if (clip) {
            _busy = true;
            lock.unlock();
            clip->TryRender(_cancel);
            clip.reset();
            lock.lock();
            _busy = false;
        }
        if (_queue.empty() && _batchClips > 0) {
            double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - batchStart).count();
            char text[160];
            std::snprintf(text, sizeof text,
                          "Audio: synthesized %d clips (%.1f s of sound) in %.0f ms (%.0f ms of work)",
                          _batchClips, _batchAudioSeconds, wall * 1000.0, _batchSeconds * 1000.0);
            _report = text;
            _reportReady = true;
            _batchClips = 0;
            _batchSeconds = _batchAudioSeconds = 0.0;
            inBatch = false;
        }
    }
}

}  // namespace hr
