// Stereo render buffer.
#include "content/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace hr {

// Makes two silent channels, empty for a negative length, and gives the gains that place a mono
// sound between them.
SynthBuffer::SynthBuffer(long long frames)
    : _left(static_cast<size_t>(std::max(0LL, frames)), 0.0f),
      _right(static_cast<size_t>(std::max(0LL, frames)), 0.0f) {}

float SynthBuffer::PanLeft(float pan) {
    // Pan becomes an angle from 0 to 90 degrees; the centre gives 0.707 on both sides, so the
    // squares sum to 1.
    return std::cos((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f);
}
float SynthBuffer::PanRight(float pan) {
    return std::sin((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f);
}

}  // namespace hr
