// The music of an audio set: a short intro and one eight-bar piece in nine layers that loop in step.
// Layer 1 (a warm pad over the chords) stands alone; each further layer adds a part: bass, pulse,
// chords, arpeggio, melody, drums, counter-melody, strings and shimmer.
#pragma once
#include <atomic>

namespace hr {

struct AudioStyle;

class MusicComposer {
public:
    static constexpr int LayerCount = 9;

    static const char* LayerName(int layer);
    static long long IntroFrames(const AudioStyle& style);
    // The loop length of a layer (1 to 9); always a whole divisor of layer 1's, so a layer kept at
    // layer 1's sample position (wrapped) stays on the beat.
    static long long LayerFrames(const AudioStyle& style, int layer);

    // Render into interleaved stereo float buffers of the lengths above.
    static void RenderIntro(const AudioStyle& style, float* out, long long frames,
                            const std::atomic<bool>& cancel);
    static void RenderLayer(const AudioStyle& style, int layer, float* out, long long frames,
                            const std::atomic<bool>& cancel);
};

}  // namespace hr
