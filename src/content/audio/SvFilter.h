// A state-variable filter (trapezoidal form): low, band and high pass from one stable structure,
// with a cutoff that may change every sample (sweeps of noise and basses).
#pragma once
#include <algorithm>
#include <cmath>

namespace hr {

class SvFilter {
public:
    struct Out {
        float low, band, high;
    };

    void SetCutoff(float hz, float q, float sampleRate) {
        hz = std::clamp(hz, 10.0f, sampleRate * 0.45f);
        _g = std::tan(3.14159265f * hz / sampleRate);
        _k = 1.0f / std::max(q, 0.05f);
        _a1 = 1.0f / (1.0f + _g * (_g + _k));
    }

    Out Process(float x) {
        float v3 = x - _ic2;
        float v1 = _a1 * _ic1 + _g * _a1 * v3;
        float v2 = _ic2 + _g * v1;
        _ic1 = 2.0f * v1 - _ic1;
        _ic2 = 2.0f * v2 - _ic2;
        return {v2, v1, x - _k * v1 - v2};
    }

private:
    float _g = 0.1f, _k = 1.0f, _a1 = 1.0f;
    float _ic1 = 0.0f, _ic2 = 0.0f;
};

}  // namespace hr
