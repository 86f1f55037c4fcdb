// Schroeder-style stereo reverb.
#include "content/audio/Reverb.h"

#include <cstddef>

#include "content/audio/SynthBuffer.h"

namespace hr {

Reverb::Reverb(float size, float damping, int sampleRate)
    : _feedback(0.7f + 0.28f * size), _damping(damping) {
    const int combLengths[4] = {1116, 1277, 1422, 1557};
    const int allPassLengths[2] = {556, 341};
    const double scale = sampleRate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        const int spread = ch * 23;
        for (int i = 0; i < 4; ++i)
            _combs[ch][i].line.assign(static_cast<size_t>((combLengths[i] + spread) * scale), 0.0f);
        for (int i = 0; i < 2; ++i)
            _allPasses[ch][i].line.assign(static_cast<size_t>((allPassLengths[i] + spread) * scale), 0.0f);
    }
}

void Reverb::Process(SynthBuffer& buffer, float wet) {
    float* channels[2] = {buffer.Left(), buffer.Right()};
    const long long frames = buffer.Frames();
    for (long long n = 0; n < frames; ++n) {
        const float input = (channels[0][n] + channels[1][n]) * 0.015f;
        for (int ch = 0; ch < 2; ++ch) {
            float out = 0.0f;
            for (Comb& c : _combs[ch]) {
                float y = c.line[c.index];
                c.store = y * (1.0f - _damping) + c.store * _damping;
                c.line[c.index] = input + c.store * _feedback;
                if (++c.index >= static_cast<int>(c.line.size())) c.index = 0;
                out += y;
            }
            for (AllPass& a : _allPasses[ch]) {
                float b = a.line[a.index];
                a.line[a.index] = out + b * 0.5f;
                if (++a.index >= static_cast<int>(a.line.size())) a.index = 0;
                out = b - out;
            }
            channels[ch][n] += out * wet;
        }
    }
}

}  // namespace hr
