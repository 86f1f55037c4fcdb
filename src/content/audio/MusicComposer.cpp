// Composition and rendering of the intro and the nine layers.
#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/audio/AudioStyle.h"
#include "content/audio/Instruments.h"
#include "content/audio/Reverb.h"
#include "content/audio/SynthBuffer.h"

namespace hr {
namespace {
using instruments::MidiToFrequency;
using instruments::Note;
constexpr int kRate = instruments::SampleRate;
constexpr double kTail = 3.0;  // seconds of ring-out folded back onto the loop's start

// Bars a layer's loop spans: rhythm-only layers repeat sooner and take less memory.
int LayerBars(int layer) {
    switch (layer) {
        case 3:
            return 1;  // pulse
        case 7:
            return 2;  // drums
        default:
            return AudioStyle::Bars;
    }
}

Note MakeNote(double start, double length, int midi, float velocity, float pan) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = MidiToFrequency(midi);
    n.velocity = velocity;
    n.pan = pan;
    return n;
}

// The melody: chord tones on strong eighths, steps between them, rising in calls and falling in answers.
struct MelodyNote {
    int bar, onset, length, midi;
};
std::vector<MelodyNote> ComposeMelody(const AudioStyle& s) {
    std::vector<MelodyNote> out;
    int p = 4;
    for (int bar = 0; bar < AudioStyle::Bars; ++bar) {
        int kind = bar % 2 == 0 ? (bar == 6 ? 2 : 0) : (bar == 7 ? 3 : 1);
        int dir = bar % 2 == 0 ? 1 : -1;
        std::array<int, 4> chord = s.ChordSteps(bar);
        bool first = true;
        for (const auto& [onset, length] : s.rhythm[static_cast<size_t>(kind)]) {
            if (first || onset % 4 == 0) {
                int best = p, bestDistance = 99;
                for (int c = 0; c < 3; ++c)
                    for (int k = -2; k <= 2; ++k) {
                        int cand = chord[static_cast<size_t>(c)] + 7 * k;
                        int d = std::abs(cand - p) * 2 + (cand == p ? 1 : 0);  // prefer moving
                        if (cand >= -1 && cand <= 10 && d < bestDistance) {
                            best = cand;
                            bestDistance = d;
                        }
                    }
                p = best;
            } else {
                p += dir;
                if (p > 9) {
                    dir = -1;
                    p -= 2;
                }
                if (p < 0) {
                    dir = 1;
                    p += 2;
                }
            }
            first = false;
            out.push_back({bar, onset, length, s.ScaleNote(p + 7)});
        }
    }
    return out;
}

void RenderLayerInto(const AudioStyle& s, int layer, SynthBuffer& buf, const std::atomic<bool>& cancel) {
    const double beat = s.Beat();
    const double bar = s.BarLength();
    const double eighth = beat / 2.0;
    const int bars = LayerBars(layer);
    switch (layer) {
        case 1: {  // pad in a wide stereo spread, a soft low root and a broken-chord figure that
                   // varies from bar to bar, so the first minute already sounds like a piece
            const int figures[4][6] = {
                {0, 1, 2, 1, 3, 2}, {0, 2, 1, 3, 2, 1}, {3, 2, 0, 1, 2, 0}, {0, 1, 3, 2, 1, 3}};
            for (int b = 0; b < bars && !cancel; ++b) {
                std::vector<int> chord = s.Voicing(b, 62, 4);
                for (size_t i = 0; i < chord.size(); ++i) {
                    // Each chord tone twice, a little apart in time and wide apart in the stereo field.
                    float pan = i % 2 == 0 ? -0.95f : 0.95f;
                    instruments::Pad(buf, MakeNote(b * bar, bar * 0.98, chord[i], 0.42f, pan), 0.35f);
                    // The double is a few cents sharp: its slow beating keeps the two sides apart.
                    Note twin =
                        MakeNote(b * bar + 0.03, bar * 0.95, chord[i] + (i % 2 == 0 ? 12 : 0), 0.22f, -pan);
                    twin.frequency *= 1.006f;
                    instruments::Pad(buf, twin, 0.5f, 0.6f);
                }
                int root = s.ScaleNote(s.ChordSteps(b)[0]);
                while (root > 50) root -= 12;
                instruments::Pad(buf, MakeNote(b * bar, bar * 0.98, root, 0.3f, -0.95f), 0.1f);
                instruments::Pad(buf, MakeNote(b * bar + 0.02, bar * 0.96, root + 12, 0.22f, 0.95f), 0.15f);
                std::vector<int> tones = s.Voicing(b, 69, 4);
                std::sort(tones.begin(), tones.end());
                const int* figure = figures[b % 4];
                for (int k = 0; k < 6; ++k)
                    instruments::EPiano(buf, MakeNote(b * bar + k * beat * (b % 2 == 0 ? 0.5 : 0.667),
                                                      eighth * 1.6, tones[static_cast<size_t>(figure[k])],
                                                      k == 0 ? 0.5f : 0.36f, k % 2 == 0 ? -0.9f : 0.9f));
            }
            Reverb(0.85f, 0.35f, kRate).Process(buf, 0.28f);
            break;
        }
        case 2: {  // bass
            const int pattern[5][3] = {
                {0, 2, 0}, {3, 1, 0}, {4, 2, 4}, {6, 1, 7}, {7, 1, 4}};  // eighth, length, step
            for (int b = 0; b < bars && !cancel; ++b) {
                int root = s.ChordSteps(b)[0];
                for (const auto& p : pattern) {
                    int midi = s.ScaleNote(root + p[2]) - 24;
                    while (midi > 52) midi -= 12;
                    instruments::Bass(buf, MakeNote(b * bar + p[0] * eighth, p[1] * eighth * 0.85, midi,
                                                    p[0] == 0 ? 1.0f : 0.8f, 0.0f));
                }
            }
            break;
        }
        case 3: {  // pulse: a soft four-on-the-floor
            for (int b = 0; b < bars; ++b)
                for (int k = 0; k < AudioStyle::BeatsPerBar; ++k)
                    instruments::Kick(buf, b * bar + k * beat, k == 0 ? 1.0f : 0.82f);
            break;
        }
        case 4: {  // chords: electric piano on a 3-3-2 rhythm
            const int onsets[3][2] = {{0, 3}, {3, 3}, {6, 2}};
            for (int b = 0; b < bars && !cancel; ++b) {
                std::vector<int> chord = s.Voicing(b, 67, 4);
                for (const auto& o : onsets)
                    for (size_t i = 0; i < chord.size(); ++i)
                        instruments::EPiano(buf,
                                            MakeNote(b * bar + o[0] * eighth, o[1] * eighth * 0.7, chord[i],
                                                     o[0] == 0 ? 0.7f : 0.55f, -0.3f + 0.2f * i));
            }
            Reverb(0.6f, 0.4f, kRate).Process(buf, 0.3f);
            break;
        }
        case 5: {  // arpeggio: plucked sixteenths through a ping-pong echo
            const int order[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
            for (int b = 0; b < bars && !cancel; ++b) {
                std::vector<int> chord = s.Voicing(b, 74, 3);
                std::sort(chord.begin(), chord.end());
                chord.push_back(chord[0] + 12);
                for (int k = 0; k < 16; ++k)
                    instruments::Pluck(buf,
                                       MakeNote(b * bar + k * beat / 4.0, beat / 4.0 * 0.9, chord[order[k]],
                                                k % 4 == 0 ? 0.9f : 0.6f, k % 2 == 0 ? -0.35f : 0.35f),
                                       0.55f, 1000u + static_cast<std::uint32_t>(b * 16 + k));
            }
            buf.PingPongDelay(beat * 0.75, 0.35f, 0.35f, kRate);
            Reverb(0.7f, 0.3f, kRate).Process(buf, 0.25f);
            break;
        }
        case 6: {  // melody
            for (const MelodyNote& n : ComposeMelody(s)) {
                if (cancel) return;
                instruments::Lead(buf, MakeNote(n.bar * bar + n.onset * eighth, n.length * eighth * 0.92,
                                                n.midi, 0.8f, 0.1f));
            }
            buf.PingPongDelay(beat * 0.5, 0.25f, 0.2f, kRate);
            Reverb(0.75f, 0.35f, kRate).Process(buf, 0.3f);
            break;
        }
        case 7: {  // drums: snare on two and four, hats on the eighths
            for (int b = 0; b < bars; ++b) {
                instruments::Snare(buf, b * bar + beat, 0.9f, 77u + b);
                instruments::Snare(buf, b * bar + 3 * beat, 0.95f, 91u + b);
                for (int k = 0; k < 8; ++k)
                    instruments::Hat(buf, b * bar + k * eighth, k % 2 == 1 ? 0.75f : 0.45f, 0.035f, 0.3f,
                                     300u + static_cast<std::uint32_t>(b * 8 + k));
                if (b == bars - 1) {
                    instruments::Hat(buf, b * bar + 7.5 * eighth, 0.5f, 0.03f, 0.3f, 999u);
                    instruments::Snare(buf, b * bar + 3.75 * beat, 0.35f, 1234u);
                }
            }
            Reverb(0.4f, 0.5f, kRate).Process(buf, 0.15f);
            break;
        }
        case 8: {  // counter-melody: off-beat bells above the melody
            for (int b = 0; b < bars && !cancel; ++b) {
                std::vector<int> chord = s.Voicing(b, 79, 3);
                instruments::Bell(buf, MakeNote(b * bar + 2 * eighth, 2 * eighth, chord[2], 0.7f, 0.45f),
                                  0.9f);
                instruments::Bell(buf, MakeNote(b * bar + 5 * eighth, 3 * eighth, chord[1], 0.6f, -0.45f),
                                  0.9f);
            }
            buf.PingPongDelay(beat * 0.75, 0.3f, 0.25f, kRate);
            Reverb(0.85f, 0.3f, kRate).Process(buf, 0.4f);
            break;
        }
        case 9: {  // strings an octave up, shaker sixteenths, a cymbal swell and a tom fill
            for (int b = 0; b < bars && !cancel; ++b) {
                std::vector<int> chord = s.Voicing(b, 74, 3);
                for (size_t i = 0; i < chord.size(); ++i)
                    instruments::Pad(buf, MakeNote(b * bar, bar, chord[i], 0.35f, -0.6f + 0.6f * i), 0.8f,
                                     0.6f);
                for (int k = 0; k < 16; ++k)
                    instruments::Hat(buf, b * bar + k * beat / 4.0, k % 4 == 2 ? 0.45f : 0.25f, 0.06f,
                                     k % 2 == 0 ? -0.5f : 0.5f,
                                     5000u + static_cast<std::uint32_t>(b * 16 + k));
            }
            instruments::NoiseSweep(buf, 0.0, bar * 0.9, 9000.0f, 5000.0f, 0.5f, 0.35f, 0.0f, 4242u);
            {
                const double fill = (bars - 1) * bar + 3 * beat;
                const float toms[4] = {220.0f, 180.0f, 150.0f, 120.0f};
                for (int k = 0; k < 4; ++k)
                    instruments::Tom(buf, fill + k * beat / 4.0, toms[k], 0.7f, -0.4f + 0.27f * k);
            }
            Reverb(0.8f, 0.3f, kRate).Process(buf, 0.35f);
            break;
        }
        default:
            break;
    }
}

float LayerPeak(int layer) {
    const float peaks[MusicComposer::LayerCount] = {0.30f, 0.28f, 0.26f, 0.19f, 0.22f,
                                                    0.21f, 0.34f, 0.16f, 0.22f};
    return layer >= 1 && layer <= MusicComposer::LayerCount ? peaks[layer - 1] : 0.0f;
}
}  // namespace

const char* MusicComposer::LayerName(int layer) {
    const char* names[LayerCount] = {"Pad",    "Bass",  "Pulse",         "Chords", "Arpeggio",
                                     "Melody", "Drums", "CounterMelody", "Strings"};
    return layer >= 1 && layer <= LayerCount ? names[layer - 1] : "";
}

long long MusicComposer::IntroFrames(const AudioStyle&) {
    return static_cast<long long>(3.5 * kRate);
}

long long MusicComposer::LayerFrames(const AudioStyle& style, int layer) {
    return static_cast<long long>(style.framesPerBeat) * AudioStyle::BeatsPerBar * LayerBars(layer);
}

void MusicComposer::RenderLayer(const AudioStyle& style, int layer, float* out, long long frames,
                                const std::atomic<bool>& cancel) {
    const long long loop = LayerFrames(style, layer);
    SynthBuffer buf(loop + static_cast<long long>(kTail * kRate));
    RenderLayerInto(style, layer, buf, cancel);
    buf.FoldLoop(loop);
    buf.RemoveOffset(true);
    buf.NormalizeTo(LayerPeak(layer));
    buf.WriteInterleaved(out, frames);
}

void MusicComposer::RenderIntro(const AudioStyle& s, float* out, long long frames, const std::atomic<bool>&) {
    SynthBuffer buf(IntroFrames(s));
    // A rising bell arpeggio and an airy swell that land on the tonic when the layers begin (1.5 s).
    const int steps[6] = {0, 2, 4, 7, 9, 11};
    for (int i = 0; i < 6; ++i)
        instruments::Bell(
            buf, MakeNote(0.05 + i * 0.22, 0.3, s.ScaleNote(steps[i]), 0.55f + 0.05f * i, -0.5f + 0.2f * i),
            1.0f, 3.5f, 1.8f);
    instruments::NoiseSweep(buf, 0.0, 1.55, 500.0f, 6000.0f, 1.2f, 0.5f, 0.0f, 31337u);
    for (int midi : s.Voicing(0, 62, 3))
        instruments::Pad(buf, MakeNote(0.0, 1.3, midi, 0.45f, 0.0f), 0.5f, 1.0f);
    instruments::Bell(buf, MakeNote(1.5, 1.0, s.ScaleNote(14), 0.8f, 0.0f), 1.4f, 2.0f, 1.5f);
    instruments::Bell(buf, MakeNote(1.5, 1.0, s.ScaleNote(7), 0.6f, 0.0f), 1.4f, 1.0f, 1.0f);
    Reverb(0.85f, 0.3f, kRate).Process(buf, 0.45f);
    buf.RemoveOffset(false);
    buf.NormalizeTo(0.45f);
    buf.FadeEdges(48, 4800);
    buf.WriteInterleaved(out, frames);
}

}  // namespace hr
