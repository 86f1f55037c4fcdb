// Instrument voices: envelopes, wavetable and FM oscillators, filtered noise.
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

// Attack, exponential decay towards the sustain level, exponential release after the held length.
struct Envelope {
    double attack, decay, sustain, release, length;
    double releaseStart = -1.0;
    float At(double t) const {
        auto held = [&](double x) {
            if (x < attack) return x / attack;
            return sustain + (1.0 - sustain) * std::exp(-(x - attack) / decay);
        };
        if (t <= length) return static_cast<float>(held(t));
        return static_cast<float>(held(length) * std::exp(-(t - length) / release));
    }
    double End() const { return length + release * 6.0; }
};

long long FrameOf(double seconds) {
    return static_cast<long long>(std::llround(seconds * SampleRate));
}
}  // namespace

float MidiToFrequency(double midi) {
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

void Pad(SynthBuffer& out, const Note& note, float brightness, float attack) {
    Envelope env{attack, 0.8, 0.8, 0.7, note.length};
    const Wavetable& saw = Wavetable::SoftSaw();
    const Wavetable& sine = Wavetable::Sine();
    SvFilter filter;
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(env.End());
    double p1 = 0.0, p2 = 0.37, p3 = 0.0;
    const double f = note.frequency;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        if ((i & 31) == 0) {
            // The filter opens a little as the note swells and breathes slowly.
            float cutoff = static_cast<float>(f * (1.5 + 4.0 * brightness) * (0.8 + 0.2 * std::sin(t * 1.7)));
            filter.SetCutoff(cutoff, 0.6f, SampleRate);
        }
        float x = saw(p1) + saw(p2) + 0.4f * sine(p3);
        p1 += f * 1.0012 * kDt;
        p2 += f * 0.9988 * kDt;
        p3 += f * 0.5 * kDt;
        float y = filter.Process(x).low * env.At(t) * note.velocity * 0.35f;
        out.AddMono(first + i, y, note.pan);
    }
}

void Bass(SynthBuffer& out, const Note& note) {
    Envelope env{0.004, 0.25, 0.55, 0.06, note.length};
    const Wavetable& sine = Wavetable::Sine();
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(env.End());
    double pc = 0.0, pm = 0.0;
    const double f = note.frequency;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float index = 1.6f * static_cast<float>(std::exp(-t / 0.09)) + 0.35f;
        float y = sine(pc + index * sine(pm) * 0.159) + 0.5f * sine(pc * 0.5);
        pc += f * kDt;
        pm += f * kDt;
        out.AddMono(first + i, y * env.At(t) * note.velocity * 0.5f, note.pan);
    }
}

void EPiano(SynthBuffer& out, const Note& note) {
    Envelope env{0.002, 0.9, 0.15, 0.18, note.length};
    const Wavetable& sine = Wavetable::Sine();
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(env.End());
    double pc = 0.0, pm = 0.0, pt = 0.0;
    const double f = note.frequency;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float index = 1.1f * static_cast<float>(std::exp(-t / 0.35)) + 0.1f;
        float tine = 0.12f * sine(pt) * static_cast<float>(std::exp(-t / 0.03));
        float y = sine(pc + index * sine(pm) * 0.159) + tine;
        pc += f * kDt;
        pm += f * kDt;
        pt += f * 14.0 * kDt;
        out.AddMono(first + i, y * env.At(t) * note.velocity * 0.35f, note.pan);
    }
}

void Bell(SynthBuffer& out, const Note& note, float decay, float ratio, float index) {
    const Wavetable& sine = Wavetable::Sine();
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(0.003 + decay * 5.0);
    double pc = 0.0, pm = 0.0;
    const double f = note.frequency;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float attack = static_cast<float>(std::min(1.0, t / 0.003));
        float amp = attack * static_cast<float>(std::exp(-t / decay));
        float idx = index * static_cast<float>(std::exp(-t / (decay * 0.4)));
        float y = sine(pc + idx * sine(pm) * 0.159);
        pc += f * kDt;
        pm += f * ratio * kDt;
        out.AddMono(first + i, y * amp * note.velocity * 0.3f, note.pan);
    }
}

void Pluck(SynthBuffer& out, const Note& note, float brightness, std::uint32_t seed) {
    const int period = std::max(2, static_cast<int>(SampleRate / std::max(20.0f, note.frequency)));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(seed);
    // A low-passed burst: darker plucks start from smoother noise.
    float smooth = 0.0f;
    const float keep = 0.2f + 0.75f * (1.0f - std::clamp(brightness, 0.0f, 1.0f));
    for (float& v : line) {
        smooth = smooth * keep + noise() * (1.0f - keep);
        v = smooth;
    }
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(note.length + 1.2);
    const float damping = 0.996f;
    int index = 0;
    float last = 0.0f;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float current = line[index];
        float next = 0.5f * (current + line[(index + 1) % period]) * damping;
        line[index] = next;
        index = (index + 1) % period;
        // Muted after the held length, like a hand on the string.
        float mute = t > note.length ? static_cast<float>(std::exp(-(t - note.length) / 0.15)) : 1.0f;
        float y = 0.5f * (current + last);
        last = current;
        out.AddMono(first + i, y * mute * note.velocity * 0.9f, note.pan);
    }
}

void Lead(SynthBuffer& out, const Note& note, float glide) {
    Envelope env{0.025, 0.4, 0.7, 0.16, note.length};
    const Wavetable& square = Wavetable::SoftSquare();
    const Wavetable& tri = Wavetable::Triangle();
    const Wavetable& sine = Wavetable::Sine();
    SvFilter filter;
    filter.SetCutoff(std::min(5200.0f, note.frequency * 5.0f), 0.7f, SampleRate);
    const long long first = FrameOf(note.start);
    const long long count = FrameOf(env.End());
    double p = 0.0, pv = 0.0;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        double depth = 0.004 * std::clamp((t - 0.22) / 0.3, 0.0, 1.0);
        double bend = glide * std::min(1.0, t / std::max(0.05, note.length));
        double f = note.frequency * std::pow(2.0, bend / 12.0) * (1.0 + depth * sine(pv));
        float x = 0.45f * square(p) + 0.55f * tri(p);
        p += f * kDt;
        pv += 5.2 * kDt;
        float y = filter.Process(x).low * env.At(t) * note.velocity * 0.4f;
        out.AddMono(first + i, y, note.pan);
    }
}

void Kick(SynthBuffer& out, double start, float velocity) {
    const Wavetable& sine = Wavetable::Sine();
    const long long first = FrameOf(start);
    const long long count = FrameOf(0.5);
    double p = 0.0;
    Noise noise(0xC0FFEEu);
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        double f = 46.0 + 95.0 * std::exp(-t / 0.035);
        float amp = static_cast<float>(std::exp(-t / 0.28)) * static_cast<float>(std::min(1.0, t / 0.001));
        float click = t < 0.004 ? noise() * 0.25f * static_cast<float>(1.0 - t / 0.004) : 0.0f;
        p += f * kDt;
        out.AddMono(first + i, (sine(p) * amp + click) * velocity * 0.8f, 0.0f);
    }
}

void Snare(SynthBuffer& out, double start, float velocity, std::uint32_t seed) {
    const Wavetable& sine = Wavetable::Sine();
    Noise noise(seed);
    SvFilter band;
    band.SetCutoff(2200.0f, 0.8f, SampleRate);
    const long long first = FrameOf(start);
    const long long count = FrameOf(0.45);
    double p = 0.0;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float tone = sine(p) * static_cast<float>(std::exp(-t / 0.06)) * 0.5f;
        p += (175.0 + 40.0 * std::exp(-t / 0.02)) * kDt;
        float n = band.Process(noise()).band * static_cast<float>(std::exp(-t / 0.13)) * 1.4f;
        out.AddMono(first + i, (tone + n) * velocity * 0.55f, 0.05f);
    }
}

void Hat(SynthBuffer& out, double start, float velocity, float decay, float pan, std::uint32_t seed) {
    Noise noise(seed);
    SvFilter filter;
    filter.SetCutoff(8000.0f, 0.9f, SampleRate);
    const long long first = FrameOf(start);
    const long long count = FrameOf(decay * 6.0);
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        float y = filter.Process(noise()).high * static_cast<float>(std::exp(-t / decay));
        out.AddMono(first + i, y * velocity * 0.3f, pan);
    }
}

void Tom(SynthBuffer& out, double start, float frequency, float velocity, float pan) {
    Sweep(out, start, 0.6, frequency * 1.6f, frequency, 0.18f, velocity * 0.8f, pan);
}

void NoiseSweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float q,
                float velocity, float pan, std::uint32_t seed) {
    Noise noise(seed);
    SvFilter filter;
    const long long first = FrameOf(start);
    const long long count = FrameOf(length);
    for (long long i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / std::max(1LL, count);
        if ((i & 15) == 0)
            filter.SetCutoff(static_cast<float>(fromHz * std::pow(toHz / fromHz, x)), q, SampleRate);
        float swell = static_cast<float>(std::sin(3.14159265 * x));
        out.AddMono(first + i, filter.Process(noise()).band * swell * velocity * 0.8f, pan);
    }
}

void NoiseBurst(SynthBuffer& out, double start, double decay, float fromHz, float toHz, float velocity,
                std::uint32_t seed) {
    Noise noise(seed);
    SvFilter left, right;
    const long long first = FrameOf(start);
    const long long count = FrameOf(decay * 6.0);
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        if ((i & 15) == 0) {
            float cutoff = static_cast<float>(toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.7)));
            left.SetCutoff(cutoff, 0.7f, SampleRate);
            right.SetCutoff(cutoff * 1.07f, 0.7f, SampleRate);
        }
        float amp = static_cast<float>(std::exp(-t / decay)) * velocity *
                    static_cast<float>(std::min(1.0, t / 0.002));
        out.AddMono(first + i, left.Process(noise()).low * amp, -0.6f);
        out.AddMono(first + i, right.Process(noise()).low * amp, 0.6f);
    }
}

void Sweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float decay,
           float velocity, float pan) {
    const Wavetable& sine = Wavetable::Sine();
    const long long first = FrameOf(start);
    const long long count = FrameOf(length);
    double p = 0.0;
    for (long long i = 0; i < count; ++i) {
        const double t = i * kDt;
        const double x = t / std::max(1e-3, length);
        double f = fromHz * std::pow(toHz / fromHz, std::min(1.0, x * 3.0));
        float amp = static_cast<float>(std::exp(-t / decay) * std::min(1.0, t / 0.002) *
                                       std::min(1.0, (1.0 - x) * 20.0));
        p += f * kDt;
        out.AddMono(first + i, sine(p) * amp * velocity, pan);
    }
}

}  // namespace hr::instruments
