// A stereo float buffer that instruments render into, with the steps every stored clip goes through:
// offset, level, edges and output.
#pragma once
#include <vector>

namespace hr {

class SynthBuffer {
public:
    explicit SynthBuffer(long long frames);

    long long Frames() const { return static_cast<long long>(_left.size()); }
    float* Left() { return _left.data(); }
    float* Right() { return _right.data(); }

    // Adds a mono sample at a frame, placed by pan (-1 left, 0 centre, 1 right); ignored outside.
    void AddMono(long long frame, float value, float pan) {
        if (frame < 0 || frame >= Frames()) return;
        _left[frame] += value * PanLeft(pan);
        _right[frame] += value * PanRight(pan);
    }
    static float PanLeft(float pan);
    static float PanRight(float pan);

    // Removes any constant offset with a gentle high pass.
    void RemoveOffset();
    float Peak() const;
    void Scale(float gain);
    // Scales so the peak is `peak` (a silent buffer stays silent).
    void NormalizeTo(float peak);
    // Short fades at both ends, for one-shot clips that must not click.
    void FadeEdges(int inFrames, int outFrames);
    void WriteInterleaved(float* out, long long frames) const;

private:
    std::vector<float> _left, _right;
};

}  // namespace hr
