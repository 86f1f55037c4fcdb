// Clip storage and the hand-over of samples or a stream to the mixer.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {
// Builds clips in two ways and publishes their sound through atomic pointers. FromFloat and
// FromInt16 copy samples and are Ready at once; Streamed only keeps a factory, which the first
// Prepare runs. Sample storage or stream is complete before its pointer is stored with release
// order, so a thread that loads the pointer sees finished data.
std::int16_t ToInt16(float v) {
    if (!(v == v)) return 0;  // NaN from a broken render reads as silence
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 rounds to
    // 16384.
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}
}  // namespace

AudioClip::AudioClip(std::string name, long long frames)
    : _name(std::move(name)), _frames(std::max(0LL, frames)) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved) {
    auto clip = std::make_shared<AudioClip>(std::move(name), static_cast<long long>(interleaved.size() / 2));
    clip->_samples.resize(static_cast<size_t>(clip->_frames) * 2);
    for (size_t i = 0; i < clip->_samples.size(); ++i) clip->_samples[i] = ToInt16(interleaved[i]);
    if (clip->_samples.empty()) clip->_samples.resize(2, 0);  // a zero-length clip still gets a valid pointer
    clip->_state = Ready;
    // The pointer aims into _samples, so the vector must not be resized after this.
    clip->_data.store(clip->_samples.data(), std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<std::int16_t>& interleaved) {
    auto clip = std::make_shared<AudioClip>(std::move(name), static_cast<long long>(interleaved.size() / 2));
    clip->_samples.assign(interleaved.begin(), interleaved.begin() + static_cast<long>(clip->_frames * 2));
    if (clip->_samples.empty()) clip->_samples.resize(2, 0);
    clip->_state = Ready;
    clip->_data.store(clip->_samples.data(), std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, long long frames, StreamFactory make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), frames);
    clip->_makeStream = std::move(make);
    return clip;
}

void AudioClip::Prepare() {
    int state = Pending;
    // Only the call that moves Pending to Making runs the factory. Later calls, and calls on a
    // clip made from samples, return at once.
    if (!_state.compare_exchange_strong(state, Making)) return;
    _ownedStream = _makeStream ? _makeStream() : nullptr;
    // Dropping the factory releases whatever it captured.
    _makeStream = nullptr;
    _stream.store(_ownedStream.get(), std::memory_order_release);  // none: plays as silence
    _state.store(Ready);
}

}  // namespace hr
