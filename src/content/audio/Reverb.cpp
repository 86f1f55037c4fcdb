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
    Process(buffer, wet, 0, buffer.Frames());
}

void Reverb::Process(SynthBuffer& buffer, float wet, long long begin, long long end) {
    float* channels[2] = {buffer.Left() + begin, buffer.Right() + begin};
    const long long frames = end - begin;
    // Raw pointers in the loop: this is the hottest code of synthesis.
    for (int ch = 0; ch < 2; ++ch) {
        float* lines[4];
        int lengths[4], index[4];
        float store[4];
        for (int i = 0; i < 4; ++i) {
            lines[i] = _combs[ch][i].line.data();
            lengths[i] = static_cast<int>(_combs[ch][i].line.size());
            index[i] = _combs[ch][i].index;
            store[i] = _combs[ch][i].store;
        }
        float* apLines[2];
        int apLengths[2], apIndex[2];
        for (int i = 0; i < 2; ++i) {
            apLines[i] = _allPasses[ch][i].line.data();
            apLengths[i] = static_cast<int>(_allPasses[ch][i].line.size());
            apIndex[i] = _allPasses[ch][i].index;
        }
        const float* left = channels[0];
        const float* right = channels[1];
        std::vector<float> wetOut(static_cast<size_t>(frames));
        float* outLine = wetOut.data();
        for (long long n = 0; n < frames; ++n) {
            const float input = (left[n] + right[n]) * 0.015f;
            float out = 0.0f;
            for (int i = 0; i < 4; ++i) {
                float y = lines[i][index[i]];
                store[i] = y * (1.0f - _damping) + store[i] * _damping;
                lines[i][index[i]] = input + store[i] * _feedback;
                if (++index[i] >= lengths[i]) index[i] = 0;
                out += y;
            }
            for (int i = 0; i < 2; ++i) {
                float b = apLines[i][apIndex[i]];
                apLines[i][apIndex[i]] = out + b * 0.5f;
                if (++apIndex[i] >= apLengths[i]) apIndex[i] = 0;
                out = b - out;
            }
            outLine[n] = out;
        }
        for (int i = 0; i < 4; ++i) {
            _combs[ch][i].index = index[i];
            _combs[ch][i].store = store[i];
        }
        for (int i = 0; i < 2; ++i) _allPasses[ch][i].index = apIndex[i];
        // Both channels read the dry input, so the wet sound is added only once both are done.
        _pending[ch] = std::move(wetOut);
    }
    for (int ch = 0; ch < 2; ++ch) {
        float* dst = channels[ch];
        const float* src = _pending[ch].data();
        for (long long n = 0; n < frames; ++n) dst[n] += src[n] * wet;
        _pending[ch].clear();
    }
}

}  // namespace hr
