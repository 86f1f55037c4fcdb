// The music of an audio set: a short intro and one eight-bar piece in nine layers that loop in step.
// Layer 1 (a warm pad over the chords) stands alone; each further layer adds a part: bass, pulse,
// chords, arpeggio, melody, drums, counter-melody, strings and shimmer.
#pragma once
#include <atomic>
#include <memory>

namespace hr {

struct AudioStyle;
class Reverb;
class SynthBuffer;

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

    // The same render a few milliseconds at a time (a bar of notes, a block of the room, the
    // finish), so a long layer never stalls a frame. Step returns true once `out` holds the layer.
    class LayerSteps {
    public:
        LayerSteps(const AudioStyle& style, int layer);
        ~LayerSteps();
        bool Step(float* out, long long frames, const std::atomic<bool>& cancel);

    private:
        std::unique_ptr<AudioStyle> _style;
        int _layer;
        long long _loop;
        std::unique_ptr<SynthBuffer> _buffer;
        std::unique_ptr<Reverb> _room;
        int _bar = 0;
        bool _afterBars = false;
        long long _roomAt = 0;
    };
};

}  // namespace hr
