// Stereo render buffer.
#include "content/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace hr {

SynthBuffer::SynthBuffer(long long frames)
    : _left(static_cast<size_t>(std::max(0LL, frames)), 0.0f),
      _right(static_cast<size_t>(std::max(0LL, frames)), 0.0f) {}

float SynthBuffer::PanLeft(float pan) {
    return std::cos((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f);
}
float SynthBuffer::PanRight(float pan) {
    return std::sin((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f);
}

void SynthBuffer::RemoveOffset() {
    for (std::vector<float>* channel : {&_left, &_right}) {
        // One-pole high pass at about 20 Hz.
        const float r = 0.9974f;
        float previousIn = 0.0f, previousOut = 0.0f;
        for (float& v : *channel) {
            float y = v - previousIn + r * previousOut;
            previousIn = v;
            previousOut = y;
            v = y;
        }
    }
}

float SynthBuffer::Peak() const {
    float peak = 0.0f;
    for (size_t i = 0; i < _left.size(); ++i)
        peak = std::max({peak, std::fabs(_left[i]), std::fabs(_right[i])});
    return peak;
}

void SynthBuffer::Scale(float gain) {
    for (float& v : _left) v *= gain;
    for (float& v : _right) v *= gain;
}

void SynthBuffer::NormalizeTo(float peak) {
    float p = Peak();
    if (p > 1e-6f) Scale(peak / p);
}

void SynthBuffer::FadeEdges(int inFrames, int outFrames) {
    const long long n = Frames();
    for (long long i = 0; i < std::min<long long>(inFrames, n); ++i) {
        float g = static_cast<float>(i) / static_cast<float>(inFrames);
        _left[i] *= g;
        _right[i] *= g;
    }
    for (long long i = 0; i < std::min<long long>(outFrames, n); ++i) {
        float g = static_cast<float>(i) / static_cast<float>(outFrames);
        _left[n - 1 - i] *= g;
        _right[n - 1 - i] *= g;
    }
}

void SynthBuffer::WriteInterleaved(float* out, long long frames) const {
    const long long n = std::min(frames, Frames());
    for (long long i = 0; i < n; ++i) {
        out[2 * i] = _left[i];
        out[2 * i + 1] = _right[i];
    }
    for (long long i = n; i < frames; ++i) out[2 * i] = out[2 * i + 1] = 0.0f;
}

}  // namespace hr
