// Schroeder-style stereo reverb and the ping-pong echo.
#include "content/audio/Reverb.h"

#include <algorithm>
#include <cstddef>

#include "content/audio/SynthBuffer.h"

namespace hr {

// Turns a stereo signal into room sound by sending the sum of both sides through four parallel
// combs and then two all-passes per channel, and adds echoes that swap sides. The constructors
// size the delay lines for the sample rate, and the Process overloads for a buffer end in the one
// that takes raw pointers. Positions, damping stores and line contents carry over between calls,
// so blocks must come in playing order, and Clear is needed before unrelated sound. Feedback runs
// from 0.7 to 0.98 for sizes 0 to 1, below 1 so tails die away.
Reverb::Reverb(float size, float damping, int sampleRate)
    : _feedback(0.7f + 0.28f * size), _damping(damping) {
    const int combLengths[4] = {1116, 1277, 1422, 1557};
    const int allPassLengths[2] = {556, 341};
    const double scale = sampleRate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        // The right channel's lines are 23 samples longer at 44100 Hz (1116 against 1139 for the
        // first comb), so the two tails differ though both get the same input.
        const int spread = ch * 23;
        for (int i = 0; i < 4; ++i)
            _combs[ch][i].line.assign(static_cast<size_t>((combLengths[i] + spread) * scale), 0.0f);
        for (int i = 0; i < 2; ++i)
            _allPasses[ch][i].line.assign(static_cast<size_t>((allPassLengths[i] + spread) * scale), 0.0f);
    }
}

// Keeps the line lengths and resets only the contents, so the room can be used again without
// allocating.
void Reverb::Clear() {
    for (auto& channel : _combs)
        for (Comb& c : channel) {
            std::fill(c.line.begin(), c.line.end(), 0.0f);
            c.index = 0;
            c.store = 0.0f;
        }
    for (auto& channel : _allPasses)
        for (AllPass& a : channel) {
            std::fill(a.line.begin(), a.line.end(), 0.0f);
            a.index = 0;
        }
}

void Reverb::Process(SynthBuffer& buffer, float wet) {
    Process(buffer, wet, 0, buffer.Frames());
}

void Reverb::Process(SynthBuffer& buffer, float wet, long long begin, long long end) {
    Process(buffer.Left() + begin, buffer.Right() + begin, end - begin, wet);
}

void Reverb::Process(float* left, float* right, long long frames, float wet) {
    // Raw pointers in the loop: this is the hottest code of synthesis.
    float* lines[2][4];
    int lengths[2][4], index[2][4];
    float store[2][4];
    float* apLines[2][2];
    int apLengths[2][2], apIndex[2][2];
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 4; ++i) {
            lines[ch][i] = _combs[ch][i].line.data();
            lengths[ch][i] = static_cast<int>(_combs[ch][i].line.size());
            index[ch][i] = _combs[ch][i].index;
            store[ch][i] = _combs[ch][i].store;
        }
        for (int i = 0; i < 2; ++i) {
            apLines[ch][i] = _allPasses[ch][i].line.data();
            apLengths[ch][i] = static_cast<int>(_allPasses[ch][i].line.size());
            apIndex[ch][i] = _allPasses[ch][i].index;
        }
    }
    for (long long n = 0; n < frames; ++n) {
        // Both channels read the dry input; the wet sound is added once both have it.
        const float input = (left[n] + right[n]) * 0.015f;
        float wetOut[2];
        for (int ch = 0; ch < 2; ++ch) {
            float out = 0.0f;
            for (int i = 0; i < 4; ++i) {
                float y = lines[ch][i][index[ch][i]];
                // One-pole low pass inside the loop: with damping 0.4 the store takes 0.6 of the
                // new sample and keeps 0.4 of its old value, so high tones fade sooner on each
                // pass.
                store[ch][i] = y * (1.0f - _damping) + store[ch][i] * _damping;
                lines[ch][i][index[ch][i]] = input + store[ch][i] * _feedback;
                if (++index[ch][i] >= lengths[ch][i]) index[ch][i] = 0;
                out += y;
            }
            for (int i = 0; i < 2; ++i) {
                // The old sample must be read before its slot is overwritten, and `out` must stay
                // the stage's input until the line is written.
                float b = apLines[ch][i][apIndex[ch][i]];
                apLines[ch][i][apIndex[ch][i]] = out + b * 0.5f;
                if (++apIndex[ch][i] >= apLengths[ch][i]) apIndex[ch][i] = 0;
                out = b - out;
            }
            wetOut[ch] = out;
        }
        left[n] += wetOut[0] * wet;
        right[n] += wetOut[1] * wet;
    }
    // The lines were changed in place, but positions and stores are local copies; without writing
    // them back the next block would start from stale ones.
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 4; ++i) {
            _combs[ch][i].index = index[ch][i];
            _combs[ch][i].store = store[ch][i];
        }
        for (int i = 0; i < 2; ++i) _allPasses[ch][i].index = apIndex[ch][i];
    }
}

// The taps take their length from _in, so _in must stay declared before them. At least one sample
// is kept, so the ring is never empty.
Echo::Echo(double seconds, float feedback, float wet, int sampleRate)
    : _in(static_cast<size_t>(std::max(1.0, seconds * sampleRate)), 0.0f),
      _tapLeft(_in.size(), 0.0f),
      _tapRight(_in.size(), 0.0f),
      _feedback(feedback),
      _wet(wet) {}

void Echo::Clear() {
    std::fill(_in.begin(), _in.end(), 0.0f);
    std::fill(_tapLeft.begin(), _tapLeft.end(), 0.0f);
    std::fill(_tapRight.begin(), _tapRight.end(), 0.0f);
    _at = 0;
}

void Echo::Process(float* left, float* right, long long frames) {
    const size_t d = _in.size();
    for (long long i = 0; i < frames; ++i) {
        // The ring holds what happened `seconds` ago at _at; it is replaced by now.
        const float tapLeft = _in[_at] + _feedback * _tapRight[_at];
        // Each side feeds the other one ring length later: with feedback 0.5 a pulse returns as 1
        // on the left, 0.5 on the right, then 0.25 on the left, before `wet`. Both taps are read
        // before either is replaced.
        const float tapRight = _feedback * _tapLeft[_at];
        _in[_at] = 0.5f * (left[i] + right[i]);
        _tapLeft[_at] = tapLeft;
        _tapRight[_at] = tapRight;
        if (++_at == d) _at = 0;
        left[i] += _wet * tapLeft;
        right[i] += _wet * tapRight;
    }
}

}  // namespace hr
