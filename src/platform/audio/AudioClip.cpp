// Clip storage and the hand-over of rendered samples to the mixer.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/AudioClipRenderer.h"

namespace hr {
namespace {
std::int16_t ToInt16(float v) {
    if (!(v == v)) return 0;  // NaN from a broken render reads as silence
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}
}  // namespace

AudioClip::AudioClip(std::string name, long long frames, RenderFunction render)
    : _name(std::move(name)), _frames(std::max(0LL, frames)), _render(std::move(render)) {}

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
    return std::make_shared<AudioClip>(std::move(name), frames, std::move(render));
}

void AudioClip::Prepare() {
    if (_state.load() != Pending || _queued.exchange(true)) return;
    // The renderer keeps only a weak pointer; a clip not owned by a shared pointer renders here.
    if (auto self = weak_from_this().lock())
        AudioClipRenderer::Get().Enqueue(self);
    else
        WaitReady();
}

bool AudioClip::TryRender(const std::atomic<bool>& cancel) {
    int expected = Pending;
    if (!_state.compare_exchange_strong(expected, Rendering)) return false;
    auto begin = std::chrono::steady_clock::now();
    std::vector<float> buffer(static_cast<size_t>(_frames) * 2, 0.0f);
    if (_render && _frames > 0) _render(buffer.data(), _frames, cancel);
    _samples.resize(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) _samples[i] = ToInt16(buffer[i]);
    _render = nullptr;  // the recipe is not needed again
    _renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (_samples.empty()) _samples.resize(2, 0);  // a zero-length clip still gets a valid pointer
    _data.store(_samples.data(), std::memory_order_release);
    _state.store(Ready);
    AudioClipRenderer::Get().NotifyRendered(_renderSeconds, LengthSeconds());
    return true;
}

void AudioClip::WaitReady() {
    if (IsReady()) return;
    TryRender(AudioClipRenderer::Get().CancelFlag());
}

}  // namespace hr
