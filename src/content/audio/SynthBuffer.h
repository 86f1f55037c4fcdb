// A stereo float buffer, and the constant-power pan law the instruments place their voices by.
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

private:
    std::vector<float> _left, _right;
};

}  // namespace hr
