// A stream that makes its sound in blocks of at most Block frames into its own channel buffers, so
// the mixer may ask for any number of frames at a time.
#pragma once
#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace hr {

class BlockStream : public AudioStream {
public:
    static constexpr int Block = 512;

    void Render(long long position, float* out, int frames) final {
        while (frames > 0) {
            const int n = std::min(frames, Block);
            RenderBlock(position, out, n);
            position += n;
            out += 2 * n;
            frames -= n;
        }
    }

protected:
    // Writes `frames` (at most Block) interleaved frames from `position`.
    virtual void RenderBlock(long long position, float* out, int frames) = 0;
};

}  // namespace hr
