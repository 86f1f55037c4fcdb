// Synthesis of the sound effects.
#include "content/audio/SoundEffects.h"

#include "content/audio/AudioStyle.h"
#include "content/audio/Instruments.h"
#include "content/audio/OneShot.h"
#include "platform/audio/AudioClip.h"

namespace hr {
namespace {
using instruments::MidiToFrequency;
using instruments::Note;
// Describes each effect as a short score in the key of the given style and packs it with its
// length, levels and fades. Compose picks the notes and returns the reverb amount and target peak;
// Shot joins these with the length from Seconds and the measured peak from RawPeak; Stream passes
// the result on to be played. The functions keep no state between calls. The enum order ties them
// together, since it indexes the tables of peaks and names and gives the position inside the
// Place, Grow and Roof groups.
constexpr int kRate = instruments::SampleRate;

// Start and length are in seconds, and pan defaults to the centre.
Note MakeNote(double start, double length, int midi, float velocity, float pan = 0.0f) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = MidiToFrequency(midi);
    n.velocity = velocity;
    n.pan = pan;
    return n;
}

// The lengths leave time for the sound to ring out after its last note: in Grow4 that note starts
// at 0.27 and is held 0.5, so it ends at 0.77 of 1.2 seconds. Moving notes later in Compose may
// need a longer time here.
double Seconds(SoundEffect e) {
    switch (e) {
        case SoundEffect::Place1:
        case SoundEffect::Place2:
        case SoundEffect::Place3:
            return 0.5;
        case SoundEffect::Drop:
            return 0.5;
        case SoundEffect::Morph:
            return 0.8;
        case SoundEffect::Grow1:
            return 0.9;
        case SoundEffect::Grow2:
            return 1.0;
        case SoundEffect::Grow3:
            return 1.1;
        case SoundEffect::Grow4:
            return 1.2;
        case SoundEffect::Roof1:
        case SoundEffect::Roof2:
        case SoundEffect::Roof3:
        case SoundEffect::Roof4:
        case SoundEffect::Roof5:
        case SoundEffect::Roof6:
            return 1.2;
        case SoundEffect::BombPlace:
            return 1.8;
        case SoundEffect::BombLaunch:
            return 0.9;
        case SoundEffect::GameStart:
            return 1.9;
        case SoundEffect::GameFail:
            return 2.4;
        case SoundEffect::Button:
            return 0.12;
        case SoundEffect::GuiTransition:
            return 0.6;
        case SoundEffect::GuiMenu:
            return 0.7;
        case SoundEffect::Count:
            break;
    }
    // Reached for Count or a value outside the enum, so the length is never zero.
    return 0.1;
}

// The peak of each sound before it is brought to its level, set by set.
float RawPeak(const AudioStyle& s, SoundEffect e) {
    // One row per set, columns in enum order. An entry belongs to the exact sound Compose
    // describes, so changing notes or reverb there calls for a new measurement, or the effect
    // misses its level. BombPlace, BombLaunch and Button have the same value in both rows because
    // they use nothing from the style.
    const float raw[AudioStyle::SetCount][static_cast<int>(SoundEffect::Count)] = {
        {0.618957639f, 0.517957687f, 0.565717638f, 0.855667055f, 0.242933854f, 0.585355103f,
         0.587366223f, 0.611547232f, 0.586362362f, 0.284230828f, 0.27212882f,  0.270145297f,
         0.271957517f, 0.258245915f, 0.284490347f, 1.29970276f,  0.423922896f, 0.526141346f,
         0.530435324f, 0.473257869f, 0.268018842f, 0.237832308f},
        {0.59290266f,  0.526052713f, 0.560056686f, 0.7750144f,   0.248031497f, 0.586990535f,
         0.586040378f, 0.5853706f,   0.584929764f, 0.259790182f, 0.278313965f, 0.259117663f,
         0.264703929f, 0.273990571f, 0.268223047f, 1.29970276f,  0.423922896f, 0.550664485f,
         0.450607151f, 0.473257869f, 0.277100593f, 0.243111387f}};
    const int i = static_cast<int>(e);
    // A set other than 1 reads the first row. An effect out of range gets 1.0, which leaves the
    // level as a plain gain.
    return i >= 0 && i < static_cast<int>(SoundEffect::Count) ? raw[s.set == 1 ? 1 : 0][i] : 1.0f;
}

// What Compose decides beside the notes: the share of room sound and the peak the finished effect
// is scaled to. The defaults serve an effect without a case.
struct Mix {
    float reverbWet = 0.2f;
    float peak = 0.5f;
};

// Adds the notes to `b` and returns the levels. The subtractions from `index` need Place1 to
// Place3, Grow1 to Grow4 and Roof1 to Roof6 to stay consecutive in the enum, or the step tables
// would be read at wrong places.
Mix Compose(const AudioStyle& s, SoundEffect e, std::vector<instruments::Hit>& b) {
    const int index = static_cast<int>(e);
    switch (e) {
        case SoundEffect::Place1:
        case SoundEffect::Place2:
        case SoundEffect::Place3: {
            // A wooden knock on a tone of the tonic chord: each placement source sounds a little different.
            const int steps[3] = {0, 2, 4};
            // Place2, for example, takes steps[1] = 2 and asks for scale step 9.
            int midi = s.ScaleNote(steps[index - static_cast<int>(SoundEffect::Place1)] + 7);
            // Its body sits an octave or two above the music's chords, where it cuts through the full mix.
            instruments::Sweep(b, 0.0, 0.12, 190.0f, 95.0f, 0.04f, 0.35f);
            instruments::EPiano(b, MakeNote(0.005, 0.08, midi + 12, 0.9f));
            instruments::Bell(b, MakeNote(0.005, 0.15, midi + 24, 0.5f), 0.3f, 2.0f, 1.0f);
            // Adding the index gives each placement its own last argument, 11, 12 or 13 here and
            // 17, 18 or 19 for the noise below.
            instruments::Pluck(b, MakeNote(0.005, 0.2, midi + 24, 0.45f), 0.8f, 11u + index);
            instruments::NoiseSweep(b, 0.0, 0.06, 2500.0f, 2000.0f, 1.5f, 0.25f, 0.0f, 17u + index);
            return {0.15f, 0.6f};
        }
        case SoundEffect::Drop: {
            instruments::Sweep(b, 0.0, 0.35, 110.0f, 42.0f, 0.12f, 0.9f);
            instruments::NoiseBurst(b, 0.0, 0.05, 2500.0f, 300.0f, 0.5f, 7u);
            instruments::EPiano(b, MakeNote(0.0, 0.05, s.ScaleNote(-7), 0.5f));
            return {0.12f, 0.55f};
        }
        case SoundEffect::Morph: {
            // Three bells 0.06 seconds apart on scale steps 14, 16 and 18, each overlapping the
            // next as they last 0.1.
            for (int i = 0; i < 3; ++i)
                instruments::Bell(b, MakeNote(i * 0.06, 0.1, s.ScaleNote(14 + 2 * i), 0.5f), 0.25f);
            return {0.3f, 0.35f};
        }
        case SoundEffect::Grow1:
        case SoundEffect::Grow2:
        case SoundEffect::Grow3:
        case SoundEffect::Grow4: {
            // One rising note per block gained, the last one held.
            const int count = index - static_cast<int>(SoundEffect::Grow1) + 1;
            const int steps[4] = {0, 2, 4, 7};
            for (int i = 0; i < count; ++i) {
                bool last = i == count - 1;
                // Notes follow each other without a gap, 0.09 seconds apart, and move from left to
                // right: Grow4 pans them -0.2, -0.05, 0.1 and 0.25.
                instruments::Pluck(
                    b,
                    MakeNote(i * 0.09, last ? 0.5 : 0.09, s.ScaleNote(steps[i] + 7), 0.8f, -0.2f + 0.15f * i),
                    0.75f, 40u + i);
                instruments::Bell(b, MakeNote(i * 0.09, 0.1, s.ScaleNote(steps[i] + 14), 0.25f),
                                  last ? 0.6f : 0.2f);
            }
            // The sweep follows the count to span the run of notes: 0.19 seconds up to 480 Hz for
            // Grow1, 0.46 seconds up to 660 Hz for Grow4.
            instruments::Sweep(b, 0.0, 0.09 * count + 0.1, 200.0f, 420.0f + 60.0f * count, 0.5f, 0.2f);
            return {0.25f, 0.5f};
        }
        case SoundEffect::Roof1:
        case SoundEffect::Roof2:
        case SoundEffect::Roof3:
        case SoundEffect::Roof4:
        case SoundEffect::Roof5:
        case SoundEffect::Roof6: {
            // A chime that climbs the scale stage by stage, with a shimmer of its fifth.
            const int stage = index - static_cast<int>(SoundEffect::Roof1);
            const int steps[6] = {0, 2, 4, 5, 7, 9};
            int midi = s.ScaleNote(steps[stage] + 7);
            instruments::Bell(b, MakeNote(0.0, 0.4, midi, 0.8f, -0.1f), 0.45f, 3.5f, 2.0f);
            // Seven semitones are added to the MIDI note rather than steps to the scale, so the
            // interval is a perfect fifth at every stage, even where that note lies outside the
            // key.
            instruments::Bell(b, MakeNote(0.03, 0.4, midi + 7, 0.4f, 0.2f), 0.35f, 2.0f, 1.2f);
            instruments::NoiseSweep(b, 0.0, 0.35, 4000.0f, 9000.0f, 2.0f, 0.12f, 0.0f, 60u + stage);
            return {0.35f, 0.45f};
        }
        case SoundEffect::BombPlace: {
            instruments::NoiseBurst(b, 0.0, 0.35, 3500.0f, 150.0f, 1.0f, 99u);
            instruments::Sweep(b, 0.0, 1.0, 75.0f, 28.0f, 0.4f, 1.0f);
            instruments::NoiseBurst(b, 0.12, 0.2, 1200.0f, 200.0f, 0.4f, 123u);
            return {0.3f, 0.7f};
        }
        case SoundEffect::BombLaunch: {
            instruments::NoiseSweep(b, 0.0, 0.7, 300.0f, 4500.0f, 1.5f, 0.9f, 0.0f, 321u);
            instruments::Sweep(b, 0.0, 0.6, 180.0f, 900.0f, 0.4f, 0.2f);
            return {0.2f, 0.5f};
        }
        case SoundEffect::GameStart: {
            // Half a beat per note, so the run follows the music's tempo: with a beat of 0.5
            // seconds the notes start at 0, 0.25, 0.5 and 0.75 and the chord at 1.0. The total
            // stays 1.9 seconds, so the chord's 0.6 fits only up to a beat of 0.65.
            const double step = s.Beat() / 2.0;
            const int steps[4] = {0, 2, 4, 7};
            for (int i = 0; i < 4; ++i)
                instruments::EPiano(b, MakeNote(i * step, step, s.ScaleNote(steps[i] + 7), 0.8f));
            for (int midi : s.Voicing(0, 74, 3))
                instruments::Bell(b, MakeNote(4 * step, 0.6, midi, 0.6f), 1.0f, 2.0f, 1.2f);
            return {0.3f, 0.55f};
        }
        case SoundEffect::GameFail: {
            // Falling steps that sag at the end.
            const int steps[4] = {4, 3, 1, 0};
            // Each note lasts 0.28 of its 0.32 seconds, which leaves a small gap; only the fourth
            // gets the -1 that the closing note also has.
            for (int i = 0; i < 4; ++i)
                instruments::Lead(b, MakeNote(i * 0.32, 0.28, s.ScaleNote(steps[i]), 0.8f),
                                  i == 3 ? -1.0f : 0.0f);
            // Starts at 4 * 0.32 = 1.28, right where a fifth step would, together with the bass.
            instruments::Lead(b, MakeNote(1.28, 0.7, s.ScaleNote(-3), 0.7f), -1.0f);
            instruments::Bass(b, MakeNote(1.28, 0.7, s.ScaleNote(-10), 0.6f));
            return {0.3f, 0.5f};
        }
        case SoundEffect::Button: {
            instruments::Sweep(b, 0.0, 0.1, 1500.0f, 1100.0f, 0.02f, 0.7f);
            instruments::Hat(b, 0.0, 0.6f, 0.006f, 0.0f, 5u);
            return {0.05f, 0.4f};
        }
        case SoundEffect::GuiTransition: {
            instruments::NoiseSweep(b, 0.0, 0.45, 700.0f, 3500.0f, 1.0f, 0.6f, -0.3f, 17u);
            instruments::Bell(b, MakeNote(0.15, 0.2, s.ScaleNote(11), 0.35f, 0.3f), 0.3f, 1.0f, 0.8f);
            return {0.3f, 0.4f};
        }
        case SoundEffect::GuiMenu: {
            // Two notes going up, from scale step 11 slightly left to step 14 slightly right; the
            // second starts just before the first ends at 0.12.
            instruments::Bell(b, MakeNote(0.0, 0.12, s.ScaleNote(4 + 7), 0.6f, -0.2f), 0.3f, 1.0f, 1.0f);
            instruments::Bell(b, MakeNote(0.11, 0.2, s.ScaleNote(14), 0.7f, 0.2f), 0.4f, 1.0f, 1.0f);
            return {0.3f, 0.4f};
        }
        case SoundEffect::Count:
            break;
    }
    // For Count or an unknown value the score stays empty and the default levels are returned.
    return {};
}
}  // namespace

const char* SoundEffects::Name(SoundEffect effect) {
    // Must follow the enum order. The array is local, but the pointers handed out are to string
    // literals, which outlive the call.
    const char* names[static_cast<int>(SoundEffect::Count)] = {
        "Place1",     "Place2",    "Place3",   "Drop",   "Morph",         "Grow1",  "Grow2", "Grow3",
        "Grow4",      "Roof1",     "Roof2",    "Roof3",  "Roof4",         "Roof5",  "Roof6", "BombPlace",
        "BombLaunch", "GameStart", "GameFail", "Button", "GuiTransition", "GuiMenu"};
    int i = static_cast<int>(effect);
    return i >= 0 && i < static_cast<int>(SoundEffect::Count) ? names[i] : "";
}

long long SoundEffects::Frames(SoundEffect effect) {
    // The fraction of a frame is dropped. Shot uses this same count, so a clip sized by Frames
    // matches its stream.
    return static_cast<long long>(Seconds(effect) * kRate);
}

OneShot SoundEffects::Shot(const AudioStyle& style, SoundEffect effect) {
    OneShot shot;
    // Fills shot.score through the reference while returning the levels. Room size and damping are
    // not set here, so the effects share the defaults of OneShot.
    const Mix mix = Compose(style, effect, shot.score);
    shot.frames = Frames(effect);
    shot.wet = mix.reverbWet;
    shot.level = mix.peak;
    shot.rawPeak = RawPeak(style, effect);
    // A fixed 24 frames, half a millisecond at 48000 Hz, keeps the attack sharp, while the end
    // gets 0.03 seconds to fade.
    shot.fadeIn = 24;
    shot.fadeOut = static_cast<int>(0.03 * kRate);
    return shot;
}

std::unique_ptr<AudioStream> SoundEffects::Stream(const AudioStyle& style, SoundEffect effect) {
    return MakeOneShotStream(Shot(style, effect));
}

}  // namespace hr
