// Instrument voices: envelopes, wavetable and FM oscillators, filtered noise. Slow-moving values
// (envelopes, decays, sweeps) advance by per-sample multipliers instead of exp() and pow() per sample,
// so music can be made while it plays.
#include "content/audio/Instruments.h"

#include <algorithm>
#include <cmath>

#include "content/audio/SynthBuffer.h"

namespace hr::instruments {
namespace {
// Turns score hits into samples, one voice object per hit. Voice::Start builds the voice that fits
// the hit's kind and takes its length in frames and its pan gains; Voice::Render then adds samples
// to the caller's buffers until those frames are used up. Each voice keeps its phases, decays and
// filter state between calls, so a sound can be rendered in pieces of any size. Oscillator phases
// count in cycles and advance by frequency times the sample period set here.
constexpr double kDt = 1.0 / SampleRate;

// Multiplier per sample that makes a value fall to 1/e in `seconds`.
float DecayPerSample(double seconds) {
    // The floor of 0.1 ms keeps a zero or negative time from dividing by zero or making the value
    // grow. After 4.6 such times a value is down to about 1 percent, which is why the voice
    // lengths use that factor.
    return static_cast<float>(std::exp(-kDt / std::max(1e-4, seconds)));
}
}  // namespace

namespace detail {
// A note held for 1 s with a 0.7 s release lasts 1 + 0.7 * 4.6 = 4.22 s. The release multiplies
// whatever level was reached, so a note let go during its attack fades from there without a jump.
Envelope::Envelope(double attack, double decay, float sustain, double release, double length)
    : _attackStep(static_cast<float>(kDt / std::max(1e-4, attack))),
      _sustain(sustain),
      _decayMul(DecayPerSample(decay)),
      _releaseMul(DecayPerSample(release)),
      _heldFrames(static_cast<long long>(length * SampleRate)),
      _frames(static_cast<long long>((length + release * 4.6) * SampleRate)) {}

// Two saws, 0.12 percent sharp and flat, beat about once a second at 440 Hz, over a sine an octave
// lower. The steps are computed from f, so f must stay declared before them.
PadVoice::PadVoice(const Note& note, float brightness_, float attack)
    : env(attack, 0.8, 0.8f, 0.7, note.length),
      saw(&Wavetable::SoftSaw()),
      sine(&Wavetable::Sine()),
      f(note.frequency),
      d1(f * 1.0012 * kDt),
      d2(f * 0.9988 * kDt),
      d3(f * 0.5 * kDt),
      gain(note.velocity * 0.35f),
      brightness(brightness_) {}

float PadVoice::Next() {
    // Runs on the first sample too, so the filter has its cutoff before it is used. After that,
    // once every 64 samples is enough for so slow a movement.
    if ((i & 63) == 0) {
        // The filter breathes slowly.
        const double t = i * kDt;
        // At 440 Hz and brightness 0.5 the cutoff moves between 924 and 1540 Hz.
        filter.SetCutoff(static_cast<float>(f * (1.5 + 4.0 * brightness) * (0.8 + 0.2 * std::sin(t * 1.7))),
                         0.6f, SampleRate);
    }
    ++i;
    float x = saw->Unit(p1) + saw->Unit(p2) + 0.4f * sine->Unit(p3);
    p1 += d1;
    p2 += d2;
    p3 += d3;
    // One subtraction is enough while a step is shorter than a cycle. Phases passed to Unit are
    // kept from 0 up to 1; modulated ones go through the call operator instead.
    if (p1 >= 1.0) p1 -= 1.0;
    if (p2 >= 1.0) p2 -= 1.0;
    if (p3 >= 1.0) p3 -= 1.0;
    return filter.Process(x).low * env.Next() * gain;
}

BassVoice::BassVoice(const Note& note)
    : env(0.004, 0.25, 0.55f, 0.06, note.length),
      sine(&Wavetable::Sine()),
      f(note.frequency),
      indexMul(DecayPerSample(0.09)),
      gain(note.velocity * 0.5f) {}

float BassVoice::Next() {
    // The modulator runs at the carrier's own pitch and shifts it by up to (1.6 + 0.35) * 0.159 =
    // 0.31 of a cycle at the start, settling near 0.06. The last term adds the octave below.
    float y = (*sine)(pc + (index + 0.35f) * (*sine)(pc)*0.159f) + 0.5f * (*sine)(pc * 0.5);
    index *= indexMul;
    // Left unwrapped on purpose of the half-speed term: taking 1 off pc would make that sine jump
    // by half a cycle.
    pc += f * kDt;
    return y * env.Next() * gain;
}

// The tine dies away in a fraction of the time the FM index needs, so only the strike sounds
// metallic.
EPianoVoice::EPianoVoice(const Note& note)
    : env(0.002, 0.9, 0.15f, 0.18, note.length),
      sine(&Wavetable::Sine()),
      f(note.frequency),
      indexMul(DecayPerSample(0.35)),
      tineMul(DecayPerSample(0.03)),
      gain(note.velocity * 0.35f) {}

float EPianoVoice::Next() {
    float y = (*sine)(pc + (index + 0.1f) * sine->Unit(pc) * 0.159f) + tine * sine->Unit(pt);
    index *= indexMul;
    tine *= tineMul;
    pc += f * kDt;
    pt += f * 14.0 * kDt;
    if (pc >= 1.0) pc -= 1.0;
    // At 14 times the note's pitch, a step can exceed a whole cycle (above about 3430 Hz), so all
    // whole cycles are removed, not just one.
    if (pt >= 1.0) pt -= std::floor(pt);
    return y * env.Next() * gain;
}

// The decay alone sets the duration; the note's held length is ignored. The index fades in 0.4 of
// the decay time, so the bell starts bright and ends close to a plain sine.
BellVoice::BellVoice(const Note& note, float decay, float ratio_, float index)
    : frames(static_cast<long long>((0.003 + decay * 4.6) * SampleRate)),
      sine(&Wavetable::Sine()),
      f(note.frequency),
      ratio(ratio_),
      ampMul(DecayPerSample(decay)),
      indexMul(DecayPerSample(decay * 0.4)),
      attackFrames(0.003f * SampleRate),
      idx(index),
      gain(note.velocity * 0.3f) {}

float BellVoice::Next() {
    // Rises from exactly 0 over 144 samples, which avoids a click at the strike.
    float attack = std::min(1.0f, static_cast<float>(i++) / attackFrames);
    float y = (*sine)(pc + idx * (*sine)(pm)*0.159f);
    float out = y * amp * attack * gain;
    amp *= ampMul;
    idx *= indexMul;
    pc += f * kDt;
    pm += f * ratio * kDt;
    return out;
}

// The delay line holds one cycle in whole samples: 440 Hz gives 48000 / 440, cut to 109. The clamp
// keeps the period inside the array, so lower notes than its limit sound at about 94 Hz. The extra
// 0.7 s leaves room for the mute to fade to about 1 percent.
PluckVoice::PluckVoice(const Note& note, float brightness, std::uint32_t seed)
    : period(std::clamp(static_cast<int>(SampleRate / std::max(20.0f, note.frequency)), 2, MaxPeriod)),
      frames(static_cast<long long>((note.length + 0.7) * SampleRate)),
      heldFrames(static_cast<long long>(note.length * SampleRate)),
      muteMul(DecayPerSample(0.15)),
      gain(note.velocity * 0.9f) {
    Noise noise(seed);
    // A low-passed burst: darker plucks start from smoother noise.
    float smooth = 0.0f, mean = 0.0f;
    // Brightness 1 keeps 0.2 of the previous value, brightness 0 keeps 0.95.
    const float keep = 0.2f + 0.75f * (1.0f - std::clamp(brightness, 0.0f, 1.0f));
    for (int k = 0; k < period; ++k) {
        smooth = smooth * keep + noise() * (1.0f - keep);
        line[static_cast<size_t>(k)] = smooth;
        mean += smooth;
    }
    // Averaging neighbours passes a constant straight through, so an offset left in the line would
    // fade only by the 0.996 factor.
    mean /= static_cast<float>(period);
    for (int k = 0; k < period; ++k) line[static_cast<size_t>(k)] -= mean;  // a string has no offset
}

float PluckVoice::Next() {
    float current = line[static_cast<size_t>(index)];
    int following = index + 1 == period ? 0 : index + 1;
    // Each pass over the line averages neighbouring samples, which wears down high tones faster
    // than low ones. The last cell is averaged with the first, already renewed in this pass.
    line[static_cast<size_t>(index)] = 0.5f * (current + line[static_cast<size_t>(following)]) * 0.996f;
    index = following;
    // Muted after the held length, like a hand on the string.
    if (i++ > heldFrames) mute *= muteMul;
    float out = 0.5f * (current + last) * mute * gain;
    last = current;
    return out;
}

LeadVoice::LeadVoice(const Note& note, float glide_)
    : env(0.025, 0.4, 0.7f, 0.16, note.length),
      square(&Wavetable::SoftSquare()),
      tri(&Wavetable::Triangle()),
      sine(&Wavetable::Sine()),
      f(note.frequency),
      base(note.frequency),
      length(note.length),
      glide(glide_),
      gain(note.velocity * 0.4f) {
    // The cutoff follows the pitch up to 1040 Hz and stays at 5200 Hz above that.
    filter.SetCutoff(std::min(5200.0f, note.frequency * 5.0f), 0.7f, SampleRate);
}

float LeadVoice::Next() {
    if ((i & 31) == 0) {
        const double t = i * kDt;
        // No vibrato for the first 0.22 s, then it grows to 0.4 percent of the pitch by 0.52 s.
        depth = 0.004 * std::clamp((t - 0.22) / 0.3, 0.0, 1.0);
        // The bend is linear in semitones and stays at its full value through the release. The
        // 0.05 s floor avoids dividing by a zero length.
        double bend = glide * std::min(1.0, t / std::max(0.05, length));
        f = base * std::pow(2.0, bend / 12.0);
    }
    ++i;
    float x = 0.45f * (*square)(p) + 0.55f * (*tri)(p);
    p += f * (1.0 + depth * (*sine)(pv)) * kDt;
    pv += 5.2 * kDt;
    return filter.Process(x).low * env.Next() * gain;
}

KickVoice::KickVoice(float velocity_)
    : sine(&Wavetable::Sine()),
      ampMul(DecayPerSample(0.26)),
      sweepMul(DecayPerSample(0.035)),
      velocity(velocity_),
      clickFrames(static_cast<long long>(0.004 * SampleRate)) {}

float KickVoice::Next() {
    // The click fades out over 192 samples. Its noise has a fixed seed, so it is the same for
    // every kick.
    float click = i < clickFrames ? noise() * 0.25f * (1.0f - static_cast<float>(i) / clickFrames) : 0.0f;
    // The pitch starts at 46 + 95 = 141 Hz and sinks towards 46 Hz.
    p += (46.0 + sweep) * kDt;
    sweep *= sweepMul;
    amp *= ampMul;
    // Starting on the falling half of the cycle keeps the thump free of an offset.
    float out = ((*sine)(p + 0.25) * amp + click) * velocity * 0.8f * std::min(1.0f, i / 24.0f);
    ++i;
    return out;
}

SnareVoice::SnareVoice(float velocity_, std::uint32_t seed)
    : sine(&Wavetable::Sine()),
      noise(seed),
      toneMul(DecayPerSample(0.06)),
      noiseMul(DecayPerSample(0.13)),
      bendMul(DecayPerSample(0.02)),
      velocity(velocity_) {
    band.SetCutoff(2200.0f, 0.8f, SampleRate);
}

float SnareVoice::Next() {
    // A short tone falling from 215 to 175 Hz gives the body; the band-passed noise outlasts it.
    float y = (*sine)(p)*tone + band.Process(noise()).band * level;
    p += (175.0 + bend) * kDt;
    tone *= toneMul;
    level *= noiseMul;
    bend *= bendMul;
    return y * velocity * 0.55f;
}

HatVoice::HatVoice(float velocity, float decay, std::uint32_t seed)
    : frames(static_cast<long long>(decay * 4.6 * SampleRate)),
      noise(seed),
      mul(DecayPerSample(decay)),
      level(velocity * 0.3f) {
    filter.SetCutoff(8000.0f, 0.9f, SampleRate);
}

// Both frequencies must be above zero, since the pitch moves by a constant ratio. From 160 to 100
// Hz in 0.6 s, the ratio is the 9600th root of 0.625. It needs sweepFrames, which needs total, so
// the members must stay declared in that order.
SweepVoice::SweepVoice(double length, float fromHz, float toHz, float decay, float velocity)
    : sine(&Wavetable::Sine()),
      total(std::max(1LL, static_cast<long long>(length * SampleRate))),
      // The pitch reaches its end in the first third of the sound.
      sweepFrames(std::max(1LL, total / 3)),
      ratio(std::pow(static_cast<double>(toHz) / fromHz, 1.0 / static_cast<double>(sweepFrames))),
      f(fromHz),
      ampMul(DecayPerSample(decay)),
      amp(velocity) {}

float SweepVoice::Next() {
    // Fades in over 96 samples and out over roughly the last twentieth, so a slow decay still ends
    // without a click.
    float edge = std::min({1.0f, i / 96.0f, static_cast<float>(total - i) / (total / 20.0f + 1.0f)});
    float out = (*sine)(p)*amp * edge;
    p += f * kDt;
    if (i < sweepFrames) f *= ratio;
    amp *= ampMul;
    ++i;
    return out;
}

NoiseSweepVoice::NoiseSweepVoice(double length, float fromHz_, float toHz_, float q_, float velocity_,
                                 std::uint32_t seed)
    : total(std::max(1LL, static_cast<long long>(length * SampleRate))),
      noise(seed),
      fromHz(fromHz_),
      toHz(toHz_),
      q(q_),
      velocity(velocity_) {}

float NoiseSweepVoice::Next() {
    const double x = static_cast<double>(i) / static_cast<double>(total);
    // The centre moves by equal ratios in equal times: from 400 to 1600 Hz it passes 800 Hz
    // halfway. Neither end may be zero.
    if ((i & 15) == 0)
        filter.SetCutoff(static_cast<float>(fromHz * std::pow(toHz / fromHz, x)), q, SampleRate);
    ++i;
    // Half a sine wave: silent at the start, full in the middle and back near zero at the end, so
    // no other envelope is needed.
    float swell = static_cast<float>(std::sin(3.14159265 * x));
    return filter.Process(noise()).band * swell * velocity * 0.8f;
}

NoiseBurstVoice::NoiseBurstVoice(float decay, float fromHz, float toHz_, float velocity, std::uint32_t seed)
    : frames(std::max(0LL, static_cast<long long>(decay * 4.6 * SampleRate))),
      noise(seed),
      ampMul(DecayPerSample(decay)),
      cutoffMul(DecayPerSample(decay * 0.7)),
      amp(velocity),
      excess(fromHz - toHz_),
      toHz(toHz_),
      pl{SynthBuffer::PanLeft(-0.6f), SynthBuffer::PanLeft(0.6f)},
      pr{SynthBuffer::PanRight(-0.6f), SynthBuffer::PanRight(0.6f)} {}

void NoiseBurstVoice::NextStereo(float& left, float& right) {
    // Only the part above toHz decays, so the cutoff nears toHz without passing it. The right
    // filter sits 7 percent higher to set the sides apart.
    if ((i & 15) == 0) {
        l.SetCutoff(toHz + excess, 0.7f, SampleRate);
        r.SetCutoff((toHz + excess) * 1.07f, 0.7f, SampleRate);
    }
    excess *= cutoffMul;
    const float a = amp * std::min(1.0f, static_cast<float>(i) / 96.0f);
    // Each side draws its own sample from the shared generator, so the two noises differ.
    const float yl = l.Process(noise()).low * a;
    const float yr = r.Process(noise()).low * a;
    left = yl * pl[0] + yr * pl[1];
    right = yl * pr[0] + yr * pr[1];
    amp *= ampMul;
    ++i;
}
}  // namespace detail

// Note 69 is 440 Hz and 12 notes double it; fractions give pitches in between.
float MidiToFrequency(double midi) {
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

// Replaces whatever this voice was playing, with all state fresh. The hit's start time is not read
// here, so the caller must call this at the right moment. The meaning of a, b and c depends on the
// kind: a sweep takes its target pitch from a and its decay from b.
void Voice::Start(const Hit& h) {
    using namespace detail;
    const Note& n = h.note;
    switch (h.kind) {
        case Kind::Pad:
            _v.emplace<PadVoice>(n, h.a, h.b);
            break;
        case Kind::Bass:
            _v.emplace<BassVoice>(n);
            break;
        case Kind::EPiano:
            _v.emplace<EPianoVoice>(n);
            break;
        case Kind::Bell:
            _v.emplace<BellVoice>(n, h.a, h.b, h.c);
            break;
        case Kind::Pluck:
            _v.emplace<PluckVoice>(n, h.a, h.seed);
            break;
        case Kind::Lead:
            _v.emplace<LeadVoice>(n, h.a);
            break;
        case Kind::Kick:
            _v.emplace<KickVoice>(n.velocity);
            break;
        case Kind::Snare:
            _v.emplace<SnareVoice>(n.velocity, h.seed);
            break;
        case Kind::Hat:
            _v.emplace<HatVoice>(n.velocity, h.a, h.seed);
            break;
        case Kind::Sweep:
            _v.emplace<SweepVoice>(n.length, n.frequency, h.a, h.b, n.velocity);
            break;
        case Kind::NoiseSweep:
            _v.emplace<NoiseSweepVoice>(n.length, n.frequency, h.a, h.b, n.velocity, h.seed);
            break;
        case Kind::NoiseBurst:
            _v.emplace<NoiseBurstVoice>(h.b, n.frequency, h.a, n.velocity, h.seed);
            break;
    }
    // Must follow the switch, since the length comes from the voice just built. An empty variant
    // counts as 0 frames.
    _remaining = std::visit(
        [](const auto& v) -> long long {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return 0;
            else
                return v.Frames();
        },
        _v);
    _left = SynthBuffer::PanLeft(n.pan);
    _right = SynthBuffer::PanRight(n.pan);
}

void Voice::Render(float* left, float* right, int frames) {
    // A negative request or a finished voice gives 0, leaving the buffers untouched.
    const int count = static_cast<int>(std::min<long long>(std::max(0, frames), _remaining));
    const float gl = _left, gr = _right;
    // The voice type is resolved once per call, not once per sample.
    std::visit(
        [&](auto& v) {
            using V = std::decay_t<decltype(v)>;
            // This voice has NextStereo instead of Next and places its own sound, so the pan gains
            // are not applied.
            if constexpr (std::is_same_v<V, detail::NoiseBurstVoice>) {
                for (int k = 0; k < count; ++k) {
                    float l, r;
                    v.NextStereo(l, r);
                    left[k] += l;
                    right[k] += r;
                }
            } else if constexpr (!std::is_same_v<V, std::monostate>)
                for (int k = 0; k < count; ++k) {
                    const float y = v.Next();
                    left[k] += y * gl;
                    right[k] += y * gr;
                }
        },
        _v);
    // At 0 the voice stops being active, but its object stays until the next Start.
    _remaining -= count;
}

}  // namespace hr::instruments
