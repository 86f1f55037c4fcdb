// The synthesizer's instruments. Each note (or hit) is a voice that makes its samples one after
// another, so it can render whole into a buffer (sound effects) or a block at a time while the music
// plays. Times are in seconds from the start of the buffer or score; everything runs at 48 kHz.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "content/audio/SvFilter.h"
#include "content/audio/Wavetable.h"

namespace hr {

namespace instruments {

constexpr int SampleRate = 48000;

struct Note {
    double start = 0.0;   // seconds
    double length = 0.5;  // held seconds (the release rings on after it)
    float frequency = 440.0f;
    float velocity = 1.0f;
    float pan = 0.0f;
};

float MidiToFrequency(double midi);

enum class Kind : std::uint8_t {
    Pad,
    Bass,
    EPiano,
    Bell,
    Pluck,
    Lead,
    Kick,
    Snare,
    Hat,
    Sweep,
    NoiseSweep,
    NoiseBurst
};

// One note of a score: the instrument, its note and up to three instrument settings.
struct Hit {
    Kind kind = Kind::Pad;
    Note note;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::uint32_t seed = 0;
};

namespace detail {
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

// Linear attack, exponential decay towards the sustain level, exponential release after the held length.
class Envelope {
public:
    Envelope(double attack, double decay, float sustain, double release, double length);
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

// The voices: Frames() samples, one per Next().
struct PadVoice {
    PadVoice(const Note& note, float brightness, float attack);
    long long Frames() const { return env.Frames(); }
    float Next();
    Envelope env;
    const Wavetable *saw, *sine;
    SvFilter filter;
    double p1 = 0.0, p2 = 0.37, p3 = 0.0, f, d1, d2, d3;
    float gain, brightness;
    long long i = 0;
};

struct BassVoice {
    explicit BassVoice(const Note& note);
    long long Frames() const { return env.Frames(); }
    float Next();
    Envelope env;
    const Wavetable* sine;
    double pc = 0.0, f;
    float indexMul, index = 1.6f, gain;
};

struct EPianoVoice {
    explicit EPianoVoice(const Note& note);
    long long Frames() const { return env.Frames(); }
    float Next();
    Envelope env;
    const Wavetable* sine;
    double pc = 0.0, pt = 0.0, f;
    float indexMul, tineMul, index = 1.1f, tine = 0.12f, gain;
};

struct BellVoice {
    BellVoice(const Note& note, float decay, float ratio, float index);
    long long Frames() const { return frames; }
    float Next();
    long long frames, i = 0;
    const Wavetable* sine;
    double pc = 0.0, pm = 0.0, f, ratio;
    float ampMul, indexMul, attackFrames, amp = 1.0f, idx, gain;
};

struct PluckVoice {
    static constexpr int MaxPeriod = 512;  // strings down to about 94 Hz
    PluckVoice(const Note& note, float brightness, std::uint32_t seed);
    long long Frames() const { return frames; }
    float Next();
    std::array<float, MaxPeriod> line{};
    int period, index = 0;
    long long frames, heldFrames, i = 0;
    float muteMul, mute = 1.0f, last = 0.0f, gain;
};

struct LeadVoice {
    LeadVoice(const Note& note, float glide);
    long long Frames() const { return env.Frames(); }
    float Next();
    Envelope env;
    const Wavetable *square, *tri, *sine;
    SvFilter filter;
    double p = 0.0, pv = 0.0, f, depth = 0.0, base, length;
    float glide, gain;
    long long i = 0;
};

struct KickVoice {
    explicit KickVoice(float velocity);
    long long Frames() const { return static_cast<long long>(0.45 * SampleRate); }
    float Next();
    const Wavetable* sine;
    Noise noise{0xC0FFEEu};
    float ampMul, sweepMul, velocity, amp = 1.0f, sweep = 95.0f;
    long long clickFrames, i = 0;
    double p = 0.0;
};

struct SnareVoice {
    SnareVoice(float velocity, std::uint32_t seed);
    long long Frames() const { return static_cast<long long>(0.4 * SampleRate); }
    float Next();
    const Wavetable* sine;
    Noise noise;
    SvFilter band;
    float toneMul, noiseMul, bendMul, velocity, tone = 0.5f, level = 1.4f, bend = 40.0f;
    double p = 0.0;
};

struct HatVoice {
    HatVoice(float velocity, float decay, std::uint32_t seed);
    long long Frames() const { return frames; }
    float Next() {
        float y = filter.Process(noise()).high * level;
        level *= mul;
        return y;
    }
    long long frames;
    Noise noise;
    SvFilter filter;
    float mul, level;
};

struct SweepVoice {
    SweepVoice(double length, float fromHz, float toHz, float decay, float velocity);
    long long Frames() const { return total; }
    float Next();
    const Wavetable* sine;
    long long total, sweepFrames, i = 0;
    double ratio, p = 0.0, f;
    float ampMul, amp;
};

struct NoiseSweepVoice {
    NoiseSweepVoice(double length, float fromHz, float toHz, float q, float velocity, std::uint32_t seed);
    long long Frames() const { return total; }
    float Next();
    long long total, i = 0;
    Noise noise;
    SvFilter filter;
    float fromHz, toHz, q, velocity;
};

// Two low-passed noises placed apart, so it makes its own stereo and ignores the note's pan.
struct NoiseBurstVoice {
    NoiseBurstVoice(float decay, float fromHz, float toHz, float velocity, std::uint32_t seed);
    long long Frames() const { return frames; }
    void NextStereo(float& left, float& right);
    long long frames, i = 0;
    Noise noise;
    SvFilter l, r;
    float ampMul, cutoffMul, amp, excess, toHz;
    float pl[2], pr[2];  // where each noise sits
};
}  // namespace detail

// A hit being played; no allocation, so a mixer can keep a pool of them.
class Voice {
public:
    void Start(const Hit& hit);
    void Stop() { _remaining = 0; }
    bool Active() const { return _remaining > 0; }
    long long Remaining() const { return _remaining; }
    // Adds up to `frames` of its next samples into the two channels.
    void Render(float* left, float* right, int frames);

private:
    std::variant<std::monostate, detail::PadVoice, detail::BassVoice, detail::EPianoVoice, detail::BellVoice,
                 detail::PluckVoice, detail::LeadVoice, detail::KickVoice, detail::SnareVoice,
                 detail::HatVoice, detail::SweepVoice, detail::NoiseSweepVoice, detail::NoiseBurstVoice>
        _v;
    long long _remaining = 0;
    float _left = 0.0f, _right = 0.0f;
};

// Where a hit goes: appended to a score, which a voice plays as the mixer asks.
inline void Emit(std::vector<Hit>& score, const Hit& hit) {
    score.push_back(hit);
}

// Soft detuned sawtooth pad through a low pass; brightness 0 (dark) to 1.
template <class Out>
void Pad(Out& out, const Note& note, float brightness, float attack = 0.35f) {
    Emit(out, {Kind::Pad, note, brightness, attack});
}
// Round FM bass with a plucked start.
template <class Out>
void Bass(Out& out, const Note& note) {
    Emit(out, {Kind::Bass, note});
}
// Electric piano: FM at ratio 1 with a short metallic tine.
template <class Out>
void EPiano(Out& out, const Note& note) {
    Emit(out, {Kind::EPiano, note});
}
// Inharmonic FM bell; decay in seconds.
template <class Out>
void Bell(Out& out, const Note& note, float decay = 1.2f, float ratio = 3.5f, float index = 2.5f) {
    Emit(out, {Kind::Bell, note, decay, ratio, index});
}
// Plucked string (Karplus-Strong); brightness 0 to 1.
template <class Out>
void Pluck(Out& out, const Note& note, float brightness, std::uint32_t seed) {
    Emit(out, {Kind::Pluck, note, brightness, 0.0f, 0.0f, seed});
}
// Singing lead: soft square and triangle with delayed vibrato; glide in semitones over the note.
template <class Out>
void Lead(Out& out, const Note& note, float glide = 0.0f) {
    Emit(out, {Kind::Lead, note, glide});
}

// Drums and noises.
template <class Out>
void Kick(Out& out, double start, float velocity) {
    Note n;
    n.start = start;
    n.velocity = velocity;
    Emit(out, {Kind::Kick, n});
}
template <class Out>
void Snare(Out& out, double start, float velocity, std::uint32_t seed) {
    Note n;
    n.start = start;
    n.velocity = velocity;
    n.pan = 0.05f;
    Emit(out, {Kind::Snare, n, 0.0f, 0.0f, 0.0f, seed});
}
template <class Out>
void Hat(Out& out, double start, float velocity, float decay, float pan, std::uint32_t seed) {
    Note n;
    n.start = start;
    n.velocity = velocity;
    n.pan = pan;
    Emit(out, {Kind::Hat, n, decay, 0.0f, 0.0f, seed});
}
// A sine whose pitch falls (or rises) exponentially: thumps, whoops.
template <class Out>
void Sweep(Out& out, double start, double length, float fromHz, float toHz, float decay, float velocity,
           float pan = 0.0f) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = fromHz;
    n.velocity = velocity;
    n.pan = pan;
    Emit(out, {Kind::Sweep, n, toHz, decay});
}
template <class Out>
void Tom(Out& out, double start, float frequency, float velocity, float pan) {
    Sweep(out, start, 0.6, frequency * 1.6f, frequency, 0.18f, velocity * 0.8f, pan);
}
// Band-passed noise swelling in and out while its centre moves from one frequency to another.
template <class Out>
void NoiseSweep(Out& out, double start, double length, float fromHz, float toHz, float q, float velocity,
                float pan, std::uint32_t seed) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = fromHz;
    n.velocity = velocity;
    n.pan = pan;
    Emit(out, {Kind::NoiseSweep, n, toHz, q, 0.0f, seed});
}
// Low-passed noise burst with a falling cutoff (explosions, impacts).
template <class Out>
void NoiseBurst(Out& out, double start, double decay, float fromHz, float toHz, float velocity,
                std::uint32_t seed) {
    Note n;
    n.start = start;
    n.frequency = fromHz;
    n.velocity = velocity;
    Emit(out, {Kind::NoiseBurst, n, toHz, static_cast<float>(decay), 0.0f, seed});
}

}  // namespace instruments
}  // namespace hr
