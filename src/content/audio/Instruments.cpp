// Instrument voices: envelopes, wavetable and FM oscillators, filtered noise. Slow-moving values
// (envelopes, decays, sweeps) advance by per-sample multipliers instead of exp() and pow() per sample,
// so a whole audio set renders in a fraction of its playing time.
#include "content/audio/Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/audio/SvFilter.h"
#include "content/audio/SynthBuffer.h"
#include "content/audio/Wavetable.h"

namespace hr::instruments {
namespace {
constexpr double kDt = 1.0 / SampleRate;

struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Multiplier per sample that makes a value fall to 1/e in `seconds`.
float DecayPerSample(double seconds) {
    return static_cast<float>(std::exp(-kDt / std::max(1e-4, seconds)));
}

// Linear attack, exponential decay towards the sustain level, exponential release after the held length.
class Envelope {
public:
    Envelope(double attack, double decay, float sustain, double release, double length)
        : _attackStep(static_cast<float>(kDt / std::max(1e-4, attack))),
          _sustain(sustain),
          _decayMul(DecayPerSample(decay)),
          _releaseMul(DecayPerSample(release)),
          _heldFrames(static_cast<long long>(length * SampleRate)),
          _frames(static_cast<long long>((length + release * 4.6) * SampleRate)) {}
    long long Frames() const { return _frames; }
    float Next() {
        if (_i++ < _heldFrames) {
            if (_attack < 1.0f) {
                _attack = std::min(1.0f, _attack + _attackStep);
                _level = _attack;
            } else {
                _excess *= _decayMul;
                _level = _sustain + (1.0f - _sustain) * _excess;
            }
        } else {
            _level *= _releaseMul;
        }
        return _level;
    }

private:
    float _attackStep, _sustain, _decayMul, _releaseMul;
    long long _heldFrames, _frames, _i = 0;
    float _attack = 0.0f, _excess = 1.0f, _level = 0.0f;
};

// Adds a mono voice into the buffer at a pan, clipped to the buffer's end.
struct Writer {
    float* left;
    float* right;
    long long count;
    float gainLeft, gainRight;
    Writer(SynthBuffer& out, double start, long long frames, float pan) {
        long long first = std::llround(start * SampleRate);
        first = std::clamp(first, 0LL, out.Frames());
        left = out.Left() + first;
        right = out.Right() + first;
        count = std::clamp(frames, 0LL, out.Frames() - first);
        gainLeft = SynthBuffer::PanLeft(pan);
        gainRight = SynthBuffer::PanRight(pan);
    }
    void Put(long long i, float v) {
        left[i] += v * gainLeft;
        right[i] += v * gainRight;
    }
};
}  // namespace

float MidiToFrequency(double midi) {
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

void Pad(SynthBuffer& out, const Note& note, float brightness, float attack) {
    Envelope env(attack, 0.8, 0.8f, 0.7, note.length);
    Writer w(out, note.start, env.Frames(), note.pan);
    const Wavetable& saw = Wavetable::SoftSaw();
    const Wavetable& sine = Wavetable::Sine();
    SvFilter filter;
    double p1 = 0.0, p2 = 0.37, p3 = 0.0;
    const double f = note.frequency;
    const float gain = note.velocity * 0.35f;
    for (long long i = 0; i < w.count; ++i) {
        if ((i & 63) == 0) {
            // The filter breathes slowly.
            const double t = i * kDt;
            filter.SetCutoff(
                static_cast<float>(f * (1.5 + 4.0 * brightness) * (0.8 + 0.2 * std::sin(t * 1.7))), 0.6f,
                SampleRate);
        }
        float x = saw(p1) + saw(p2) + 0.4f * sine(p3);
        p1 += f * 1.0012 * kDt;
        p2 += f * 0.9988 * kDt;
        p3 += f * 0.5 * kDt;
        w.Put(i, filter.Process(x).low * env.Next() * gain);
    }
}

void Bass(SynthBuffer& out, const Note& note) {
    Envelope env(0.004, 0.25, 0.55f, 0.06, note.length);
    Writer w(out, note.start, env.Frames(), note.pan);
    const Wavetable& sine = Wavetable::Sine();
    double pc = 0.0;
    const double f = note.frequency;
    const float indexMul = DecayPerSample(0.09);
    float index = 1.6f;
    const float gain = note.velocity * 0.5f;
    for (long long i = 0; i < w.count; ++i) {
        float y = sine(pc + (index + 0.35f) * sine(pc) * 0.159f) + 0.5f * sine(pc * 0.5);
        index *= indexMul;
        pc += f * kDt;
        w.Put(i, y * env.Next() * gain);
    }
}

void EPiano(SynthBuffer& out, const Note& note) {
    Envelope env(0.002, 0.9, 0.15f, 0.18, note.length);
    Writer w(out, note.start, env.Frames(), note.pan);
    const Wavetable& sine = Wavetable::Sine();
    double pc = 0.0, pt = 0.0;
    const double f = note.frequency;
    const float indexMul = DecayPerSample(0.35), tineMul = DecayPerSample(0.03);
    float index = 1.1f, tine = 0.12f;
    const float gain = note.velocity * 0.35f;
    for (long long i = 0; i < w.count; ++i) {
        float y = sine(pc + (index + 0.1f) * sine(pc) * 0.159f) + tine * sine(pt);
        index *= indexMul;
        tine *= tineMul;
        pc += f * kDt;
        pt += f * 14.0 * kDt;
        w.Put(i, y * env.Next() * gain);
    }
}

void Bell(SynthBuffer& out, const Note& note, float decay, float ratio, float index) {
    Writer w(out, note.start, static_cast<long long>((0.003 + decay * 4.6) * SampleRate), note.pan);
    const Wavetable& sine = Wavetable::Sine();
    double pc = 0.0, pm = 0.0;
    const double f = note.frequency;
    const float ampMul = DecayPerSample(decay), indexMul = DecayPerSample(decay * 0.4);
    const float attackFrames = 0.003f * SampleRate;
    float amp = 1.0f, idx = index;
    const float gain = note.velocity * 0.3f;
    for (long long i = 0; i < w.count; ++i) {
        float attack = std::min(1.0f, static_cast<float>(i) / attackFrames);
        float y = sine(pc + idx * sine(pm) * 0.159f);
        amp *= ampMul;
        idx *= indexMul;
        pc += f * kDt;
        pm += f * ratio * kDt;
        w.Put(i, y * amp * attack * gain);
    }
}

void Pluck(SynthBuffer& out, const Note& note, float brightness, std::uint32_t seed) {
    const int period = std::max(2, static_cast<int>(SampleRate / std::max(20.0f, note.frequency)));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(seed);
    // A low-passed burst: darker plucks start from smoother noise.
    float smooth = 0.0f, mean = 0.0f;
    const float keep = 0.2f + 0.75f * (1.0f - std::clamp(brightness, 0.0f, 1.0f));
    for (float& v : line) {
        smooth = smooth * keep + noise() * (1.0f - keep);
        v = smooth;
        mean += v;
    }
    mean /= static_cast<float>(period);
    for (float& v : line) v -= mean;  // a string has no offset
    Writer w(out, note.start, static_cast<long long>((note.length + 0.7) * SampleRate), note.pan);
    const long long heldFrames = static_cast<long long>(note.length * SampleRate);
    const float muteMul = DecayPerSample(0.15);
    float mute = 1.0f, last = 0.0f;
    int index = 0;
    const float gain = note.velocity * 0.9f;
    for (long long i = 0; i < w.count; ++i) {
        float current = line[static_cast<size_t>(index)];
        int following = index + 1 == period ? 0 : index + 1;
        line[static_cast<size_t>(index)] = 0.5f * (current + line[static_cast<size_t>(following)]) * 0.996f;
        index = following;
        // Muted after the held length, like a hand on the string.
        if (i > heldFrames) mute *= muteMul;
        w.Put(i, 0.5f * (current + last) * mute * gain);
        last = current;
    }
}

void Lead(SynthBuffer& out, const Note& note, float glide) {
    Envelope env(0.025, 0.4, 0.7f, 0.16, note.length);
    Writer w(out, note.start, env.Frames(), note.pan);
    const Wavetable& square = Wavetable::SoftSquare();
    const Wavetable& tri = Wavetable::Triangle();
    const Wavetable& sine = Wavetable::Sine();
    SvFilter filter;
    filter.SetCutoff(std::min(5200.0f, note.frequency * 5.0f), 0.7f, SampleRate);
    double p = 0.0, pv = 0.0, f = note.frequency, depth = 0.0;
    const float gain = note.velocity * 0.4f;
    for (long long i = 0; i < w.count; ++i) {
        if ((i & 31) == 0) {
            const double t = i * kDt;
            depth = 0.004 * std::clamp((t - 0.22) / 0.3, 0.0, 1.0);
            double bend = glide * std::min(1.0, t / std::max(0.05, note.length));
            f = note.frequency * std::pow(2.0, bend / 12.0);
        }
        float x = 0.45f * square(p) + 0.55f * tri(p);
        p += f * (1.0 + depth * sine(pv)) * kDt;
        pv += 5.2 * kDt;
        w.Put(i, filter.Process(x).low * env.Next() * gain);
    }
}

void Kick(SynthBuffer& out, double start, float velocity) {
    Writer w(out, start, static_cast<long long>(0.45 * SampleRate), 0.0f);
    const Wavetable& sine = Wavetable::Sine();
    Noise noise(0xC0FFEEu);
    const float ampMul = DecayPerSample(0.26), sweepMul = DecayPerSample(0.035);
    const long long clickFrames = static_cast<long long>(0.004 * SampleRate);
    double p = 0.0;
    float amp = 1.0f, sweep = 95.0f;
    for (long long i = 0; i < w.count; ++i) {
        float click = i < clickFrames ? noise() * 0.25f * (1.0f - static_cast<float>(i) / clickFrames) : 0.0f;
        p += (46.0 + sweep) * kDt;
        sweep *= sweepMul;
        amp *= ampMul;
        // Starting on the falling half of the cycle keeps the thump free of an offset.
        w.Put(i, (sine(p + 0.25) * amp + click) * velocity * 0.8f * std::min(1.0f, i / 24.0f));
    }
}

void Snare(SynthBuffer& out, double start, float velocity, std::uint32_t seed) {
    Writer w(out, start, static_cast<long long>(0.4 * SampleRate), 0.05f);
    const Wavetable& sine = Wavetable::Sine();
    Noise noise(seed);
    SvFilter band;
    band.SetCutoff(2200.0f, 0.8f, SampleRate);
    const float toneMul = DecayPerSample(0.06), noiseMul = DecayPerSample(0.13),
                bendMul = DecayPerSample(0.02);
    double p = 0.0;
    float tone = 0.5f, level = 1.4f, bend = 40.0f;
    for (long long i = 0; i < w.count; ++i) {
        float y = sine(p) * tone + band.Process(noise()).band * level;
        p += (175.0 + bend) * kDt;
        tone *= toneMul;
        level *= noiseMul;
        bend *= bendMul;
        w.Put(i, y * velocity * 0.55f);
    }
}

void Hat(SynthBuffer& out, double start, float velocity, float decay, float pan, std::uint32_t seed) {
    Writer w(out, start, static_cast<long long>(decay * 4.6 * SampleRate), pan);
    Noise noise(seed);
    SvFilter filter;
    filter.SetCutoff(8000.0f, 0.9f, SampleRate);
    const float mul = DecayPerSample(decay);
    float level = velocity * 0.3f;
    for (long long i = 0; i < w.count; ++i) {
        w.Put(i, filter.Process(noise()).high * level);
        level *= mul;
    }
}

void Tom(SynthBuffer& out, double start, float frequency, float velocity, float pan) {
    Sweep(out, start, 0.6, frequency * 1.6f, frequency, 0.18f, velocity * 0.8f, pan);
}

void NoiseSweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float q,
                float velocity, float pan, std::uint32_t seed) {
    Writer w(out, start, static_cast<long long>(length * SampleRate), pan);
    Noise noise(seed);
    SvFilter filter;
    const long long total = std::max(1LL, static_cast<long long>(length * SampleRate));
    for (long long i = 0; i < w.count; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(total);
        if ((i & 15) == 0)
            filter.SetCutoff(static_cast<float>(fromHz * std::pow(toHz / fromHz, x)), q, SampleRate);
        float swell = static_cast<float>(std::sin(3.14159265 * x));
        w.Put(i, filter.Process(noise()).band * swell * velocity * 0.8f);
    }
}

void NoiseBurst(SynthBuffer& out, double start, double decay, float fromHz, float toHz, float velocity,
                std::uint32_t seed) {
    Writer left(out, start, static_cast<long long>(decay * 4.6 * SampleRate), -0.6f);
    Writer right(out, start, static_cast<long long>(decay * 4.6 * SampleRate), 0.6f);
    Noise noise(seed);
    SvFilter l, r;
    const float ampMul = DecayPerSample(decay), cutoffMul = DecayPerSample(decay * 0.7);
    float amp = velocity, excess = fromHz - toHz;
    for (long long i = 0; i < left.count; ++i) {
        if ((i & 15) == 0) {
            l.SetCutoff(toHz + excess, 0.7f, SampleRate);
            r.SetCutoff((toHz + excess) * 1.07f, 0.7f, SampleRate);
        }
        excess *= cutoffMul;
        float a = amp * std::min(1.0f, i / 96.0f);
        left.Put(i, l.Process(noise()).low * a);
        right.Put(i, r.Process(noise()).low * a);
        amp *= ampMul;
    }
}

void Sweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float decay,
           float velocity, float pan) {
    const long long total = std::max(1LL, static_cast<long long>(length * SampleRate));
    Writer w(out, start, total, pan);
    const Wavetable& sine = Wavetable::Sine();
    // The pitch reaches its end in the first third of the sound.
    const long long sweepFrames = std::max(1LL, total / 3);
    const double ratio = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / static_cast<double>(sweepFrames));
    const float ampMul = DecayPerSample(decay);
    double p = 0.0, f = fromHz;
    float amp = velocity;
    for (long long i = 0; i < w.count; ++i) {
        float edge = std::min({1.0f, i / 96.0f, static_cast<float>(total - i) / (total / 20.0f + 1.0f)});
        w.Put(i, sine(p) * amp * edge);
        p += f * kDt;
        if (i < sweepFrames) f *= ratio;
        amp *= ampMul;
    }
}

}  // namespace hr::instruments
