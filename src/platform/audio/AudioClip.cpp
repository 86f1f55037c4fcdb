// Clip storage and the hand-over of rendered samples to the mixer.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/audio/AudioClipRenderer.h"

namespace hr {
namespace {
std::int16_t ToInt16(float v) {
    if (!(v == v)) return 0;  // NaN from a broken render reads as silence
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}
}  // namespace

AudioClip::AudioClip(std::string name, long long frames, RenderStep step)
    : _name(std::move(name)), _frames(std::max(0LL, frames)), _step(std::move(step)) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved) {
    auto clip =
        std::make_shared<AudioClip>(std::move(name), static_cast<long long>(interleaved.size() / 2), nullptr);
    clip->_samples.resize(static_cast<size_t>(clip->_frames) * 2);
    for (size_t i = 0; i < clip->_samples.size(); ++i) clip->_samples[i] = ToInt16(interleaved[i]);
    clip->_state = Ready;
    clip->_data.store(clip->_samples.data(), std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<std::int16_t>& interleaved) {
    auto clip =
        std::make_shared<AudioClip>(std::move(name), static_cast<long long>(interleaved.size() / 2), nullptr);
    clip->_samples.assign(interleaved.begin(), interleaved.begin() + static_cast<long>(clip->_frames * 2));
    clip->_state = Ready;
    clip->_data.store(clip->_samples.data(), std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, long long frames, RenderFunction render) {
    RenderStep whole;
    if (render)
        whole = [render = std::move(render)](float* out, long long n, const std::atomic<bool>& cancel) {
            render(out, n, cancel);
            return true;
        };
    return std::make_shared<AudioClip>(std::move(name), frames, std::move(whole));
}

std::shared_ptr<AudioClip> AudioClip::Stepped(std::string name, long long frames, RenderStep step) {
    return std::make_shared<AudioClip>(std::move(name), frames, std::move(step));
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, long long frames, StreamFactory make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, nullptr);
    clip->_makeStream = std::move(make);
    return clip;
}

void AudioClip::MakeStream() {
    int state = Pending;
    if (!_state.compare_exchange_strong(state, Rendering)) return;
    _ownedStream = _makeStream ? _makeStream() : nullptr;
    _makeStream = nullptr;
    _stream.store(_ownedStream.get(), std::memory_order_release);  // none: plays as silence
    _state.store(Ready);
}

void AudioClip::Prepare() {
    if (_makeStream) {
        MakeStream();
        return;
    }
    if (_state.load() != Pending || _queued.exchange(true)) return;
    // The renderer keeps only a weak pointer; a clip not owned by a shared pointer renders here.
    if (auto self = weak_from_this().lock())
        AudioClipRenderer::Get().Enqueue(self);
    else
        WaitReady();
}

bool AudioClip::RenderFor(double budgetSeconds, const std::atomic<bool>& cancel) {
    using Clock = std::chrono::steady_clock;
    int state = _state.load();
    if (state == Ready) return true;
    if (state == Pending) {
        if (!_state.compare_exchange_strong(state, Rendering)) return state == Ready;
        _rendering.assign(static_cast<size_t>(_frames) * 2, 0.0f);
    }
    auto begin = Clock::now();
    bool done = !_step || _frames <= 0;
    while (!done) {
        auto stepBegin = Clock::now();
        done = _step(_rendering.data(), _frames, cancel);
        _longestStep =
            std::max(_longestStep, std::chrono::duration<double>(Clock::now() - stepBegin).count());
        if (std::chrono::duration<double>(Clock::now() - begin).count() >= budgetSeconds) break;
    }
    _renderSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
    if (!done) return false;
    _samples.resize(_rendering.size());
    for (size_t i = 0; i < _rendering.size(); ++i) _samples[i] = ToInt16(_rendering[i]);
    std::vector<float>().swap(_rendering);
    _step = nullptr;                              // the recipe is not needed again
    if (_samples.empty()) _samples.resize(2, 0);  // a zero-length clip still gets a valid pointer
    _data.store(_samples.data(), std::memory_order_release);
    _state.store(Ready);
    AudioClipRenderer::Get().NotifyRendered(_renderSeconds, LengthSeconds());
    return true;
}

void AudioClip::WaitReady() {
    if (IsReady()) return;
    if (_makeStream) {
        MakeStream();
        return;
    }
    RenderFor(std::numeric_limits<double>::infinity(), AudioClipRenderer::Get().CancelFlag());
}

}  // namespace hr
