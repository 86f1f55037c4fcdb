// Composition of the intro and the nine layers, and the stream that plays a layer's score.
#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content/audio/AudioStyle.h"
#include "content/audio/BlockStream.h"
#include "content/audio/Instruments.h"
#include "content/audio/Reverb.h"

namespace hr {
namespace {
using instruments::MidiToFrequency;
using instruments::Note;
using Score = std::vector<instruments::Hit>;
constexpr int kRate = instruments::SampleRate;

Note MakeNote(double start, double length, int midi, float velocity, float pan) {
    Note n;
    n.start = start;
    n.length = length;
    n.frequency = MidiToFrequency(midi);
    n.velocity = velocity;
    n.pan = pan;
    return n;
}

// The melody of one section: chord tones on strong eighths, steps between them, rising in calls and
// falling in answers. A' starts lower, the bridge runs on its even bars and starts higher.
struct MelodyNote {
    int bar, onset, length, midi;
};
std::vector<MelodyNote> ComposeMelody(const AudioStyle& s, int section) {
    std::vector<MelodyNote> out;
    const int starts[AudioStyle::Sections] = {4, 2, 6, 4};
    int p = starts[section];
    for (int i = 0; i < AudioStyle::Bars; ++i) {
        const int bar = section * AudioStyle::Bars + i;
        int kind = i % 2 == 0 ? (i == 6 ? 2 : 0) : (i == 7 ? 3 : 1);
        if (section == 2 && i % 2 == 0) kind = 2;
        int dir = i % 2 == 0 ? 1 : -1;
        if (section == 1 && i < 4) dir = -dir;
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

// One bar of the form of a layer. Each section varies the parts a little (figures, patterns, order)
// so the piece does not repeat every eight bars.
void ComposeLayerBar(const AudioStyle& s, int layer, int b, Score& score) {
    const double beat = s.Beat();
    const double bar = s.BarLength();
    const double eighth = beat / 2.0;
    const int section = AudioStyle::Section(b);
    const int inSection = b % AudioStyle::Bars;
    switch (layer) {
        case 1: {  // pad in a wide stereo spread, a soft low root and a broken-chord figure that
                   // varies from bar to bar, so the first minute already sounds like a piece
            const int figures[4][6] = {
                {0, 1, 2, 1, 3, 2}, {0, 2, 1, 3, 2, 1}, {3, 2, 0, 1, 2, 0}, {0, 1, 3, 2, 1, 3}};
            // Each section voices the chords its own way, so A' is not A again.
            const int centres[AudioStyle::Sections] = {62, 67, 65, 59};
            std::vector<int> chord = s.Voicing(b, centres[section], 4);
            for (size_t i = 0; i < chord.size(); ++i) {
                // Each chord tone twice, a little apart in time and wide apart in the stereo field.
                float pan = i % 2 == 0 ? -0.95f : 0.95f;
                instruments::Pad(score, MakeNote(b * bar, bar * 0.98, chord[i], 0.42f, pan), 0.35f);
                // The double is a few cents sharp: its slow beating keeps the two sides apart.
                Note twin =
                    MakeNote(b * bar + 0.03, bar * 0.95, chord[i] + (i % 2 == 0 ? 12 : 0), 0.22f, -pan);
                twin.frequency *= 1.006f;
                instruments::Pad(score, twin, 0.5f, 0.6f);
            }
            int root = s.ScaleNote(s.ChordSteps(b)[0]);
            while (root > 50) root -= 12;
            // A' holds the low note on the fifth, A'' an octave up.
            const int lift[AudioStyle::Sections] = {0, 7, 0, 12};
            root += lift[section];
            instruments::Pad(score, MakeNote(b * bar, bar * 0.98, root, 0.3f, -0.95f), 0.1f);
            instruments::Pad(score, MakeNote(b * bar + 0.02, bar * 0.96, root + 12, 0.22f, 0.95f), 0.15f);
            // The bridge's figure sits higher; the last section turns the figures round.
            std::vector<int> tones = s.Voicing(b, section == 2 ? 74 : 69, 4);
            std::sort(tones.begin(), tones.end());
            // Eighths in one bar, triplet quarters in the next; either fills the whole bar, so the
            // level stays even from bar to bar.
            const int* figure = figures[(b + section) % 4];
            const int count = (b + (section == 2 ? 1 : 0)) % 2 == 0 ? 8 : 6;
            for (int k = 0; k < count; ++k) {
                int f = figure[k % 6];
                if (section == 3) f = 3 - f;
                instruments::EPiano(
                    score, MakeNote(b * bar + k * bar / count, eighth * 1.6, tones[static_cast<size_t>(f)],
                                    k == 0 ? 0.5f : 0.36f, k % 2 == 0 ? -0.9f : 0.9f));
            }
            break;
        }
        case 2: {  // bass (eighth, length, step); the bridge walks up to the fifth
            const int patterns[2][5][3] = {{{0, 2, 0}, {3, 1, 0}, {4, 2, 4}, {6, 1, 7}, {7, 1, 4}},
                                           {{0, 3, 0}, {3, 1, 2}, {4, 2, 4}, {6, 1, 5}, {7, 1, 4}}};
            int root = s.ChordSteps(b)[0];
            for (const auto& p : patterns[section == 2 ? 1 : 0]) {
                int midi = s.ScaleNote(root + p[2]) - 24;
                while (midi > 52) midi -= 12;
                instruments::Bass(score, MakeNote(b * bar + p[0] * eighth, p[1] * eighth * 0.85, midi,
                                                  p[0] == 0 ? 1.0f : 0.8f, 0.0f));
            }
            break;
        }
        case 3:  // pulse: a soft four-on-the-floor
            for (int k = 0; k < AudioStyle::BeatsPerBar; ++k)
                instruments::Kick(score, b * bar + k * beat, k == 0 ? 1.0f : 0.82f);
            break;
        case 4: {  // chords: electric piano on a 3-3-2 rhythm, pushed in the bridge
            const int onsets[2][3][2] = {{{0, 3}, {3, 3}, {6, 2}}, {{0, 2}, {2, 3}, {5, 3}}};
            std::vector<int> chord = s.Voicing(b, 67, 4);
            for (const auto& o : onsets[section == 2 ? 1 : 0])
                for (size_t i = 0; i < chord.size(); ++i)
                    instruments::EPiano(score,
                                        MakeNote(b * bar + o[0] * eighth, o[1] * eighth * 0.7, chord[i],
                                                 o[0] == 0 ? 0.7f : 0.55f, -0.3f + 0.2f * i));
            break;
        }
        case 5: {  // arpeggio: plucked sixteenths through a ping-pong echo, falling in A' and A''
            const int order[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
            std::vector<int> chord = s.Voicing(b, 74, 3);
            std::sort(chord.begin(), chord.end());
            chord.push_back(chord[0] + 12);
            const bool falling = section % 2 == 1;
            for (int k = 0; k < 16; ++k) {
                int tone = order[k];
                if (falling) tone = 3 - tone;
                instruments::Pluck(score,
                                   MakeNote(b * bar + k * beat / 4.0, beat / 4.0 * 0.9, chord[tone],
                                            k % 4 == 0 ? 0.9f : 0.6f, k % 2 == 0 ? -0.35f : 0.35f),
                                   0.55f, 1000u + static_cast<std::uint32_t>(b * 16 + k));
            }
            break;
        }
        case 6:  // melody, composed a section at a time (at its first bar)
            if (inSection == 0)
                for (const MelodyNote& n : ComposeMelody(s, section))
                    instruments::Lead(score, MakeNote(n.bar * bar + n.onset * eighth,
                                                      n.length * eighth * 0.92, n.midi, 0.8f, 0.1f));
            break;
        case 7:  // drums: snare on two and four, hats on the eighths, a fill into each section
            instruments::Snare(score, b * bar + beat, 0.9f, 77u + b);
            instruments::Snare(score, b * bar + 3 * beat, 0.95f, 91u + b);
            for (int k = 0; k < 8; ++k)
                instruments::Hat(score, b * bar + k * eighth, k % 2 == 1 ? 0.75f : 0.45f, 0.035f, 0.3f,
                                 300u + static_cast<std::uint32_t>(b * 8 + k));
            if (b % 2 == 1) {
                instruments::Hat(score, b * bar + 7.5 * eighth, 0.5f, 0.03f, 0.3f, 999u);
                instruments::Snare(score, b * bar + 3.75 * beat, 0.35f, 1234u);
            }
            if (inSection == AudioStyle::Bars - 1)
                for (int k = 0; k < 3; ++k)
                    instruments::Snare(score, b * bar + 3.25 * beat + k * beat / 4.0, 0.3f + 0.1f * k,
                                       2000u + static_cast<std::uint32_t>(b * 4 + k));
            break;
        case 8: {  // counter-melody: off-beat bells above the melody, three to a bar in the bridge
            std::vector<int> chord = s.Voicing(b, 79, 3);
            if (section == 2) {
                instruments::Bell(score, MakeNote(b * bar + eighth, 2 * eighth, chord[0], 0.6f, 0.45f), 0.9f);
                instruments::Bell(score, MakeNote(b * bar + 4 * eighth, 2 * eighth, chord[2], 0.6f, -0.45f),
                                  0.9f);
                instruments::Bell(score, MakeNote(b * bar + 6 * eighth, 2 * eighth, chord[1], 0.5f, 0.2f),
                                  0.9f);
            } else {
                instruments::Bell(score, MakeNote(b * bar + 2 * eighth, 2 * eighth, chord[2], 0.7f, 0.45f),
                                  0.9f);
                instruments::Bell(score, MakeNote(b * bar + 5 * eighth, 3 * eighth, chord[1], 0.6f, -0.45f),
                                  0.9f);
            }
            break;
        }
        case 9: {  // strings an octave up, shaker sixteenths; a cymbal swell opens each section and a
                   // tom fill closes it
            std::vector<int> chord = s.Voicing(b, 74, 3);
            for (size_t i = 0; i < chord.size(); ++i)
                instruments::Pad(score, MakeNote(b * bar, bar, chord[i], 0.35f, -0.6f + 0.6f * i), 0.8f,
                                 0.6f);
            for (int k = 0; k < 16; ++k)
                instruments::Hat(score, b * bar + k * beat / 4.0, k % 4 == 2 ? 0.45f : 0.25f, 0.06f,
                                 k % 2 == 0 ? -0.5f : 0.5f, 5000u + static_cast<std::uint32_t>(b * 16 + k));
            if (inSection == 0)
                instruments::NoiseSweep(score, b * bar, bar * 0.9, 9000.0f, 5000.0f, 0.5f, 0.35f, 0.0f,
                                        4242u + static_cast<std::uint32_t>(section));
            if (inSection == AudioStyle::Bars - 1) {
                const float toms[4] = {220.0f, 180.0f, 150.0f, 120.0f};
                for (int k = 0; k < 4; ++k)
                    instruments::Tom(score, b * bar + 3 * beat + k * beat / 4.0, toms[k], 0.7f,
                                     -0.4f + 0.27f * k);
            }
            break;
        }
        default:
            break;
    }
}

// The echo a layer goes through: delay in beats, feedback and wet; none for most.
struct LayerEcho {
    double beats = 0.0;
    float feedback = 0.0f, wet = 0.0f;
};
LayerEcho EchoOf(int layer) {
    switch (layer) {
        case 5:
            return {0.75, 0.35f, 0.35f};
        case 6:
            return {0.5, 0.25f, 0.2f};
        case 8:
            return {0.75, 0.3f, 0.25f};
        default:
            return {};
    }
}

// The room a layer plays in (size, damping, wet); none for the dry bass and pulse.
struct LayerRoom {
    float size = 0.0f, damping = 0.0f, wet = 0.0f;
};
LayerRoom RoomOf(int layer) {
    switch (layer) {
        case 1:
            return {0.85f, 0.35f, 0.28f};
        case 4:
            return {0.6f, 0.4f, 0.3f};
        case 5:
            return {0.7f, 0.3f, 0.25f};
        case 6:
            return {0.75f, 0.35f, 0.3f};
        case 7:
            return {0.4f, 0.5f, 0.15f};
        case 8:
            return {0.85f, 0.3f, 0.4f};
        case 9:
            return {0.8f, 0.3f, 0.35f};
        default:
            return {};
    }
}

// The peak each layer is brought to, and the peak its score reaches at unit gain (measured over the
// whole form of each set, with three seconds of ring-out): the stream cannot look ahead to
// normalise, so it scales by their ratio.
float LayerPeak(int layer) {
    const float peaks[MusicComposer::LayerCount] = {0.58f, 0.2f,  0.18f, 0.15f, 0.16f,
                                                    0.16f, 0.29f, 0.12f, 0.16f};
    return layer >= 1 && layer <= MusicComposer::LayerCount ? peaks[layer - 1] : 0.0f;
}
float RawPeak(const AudioStyle& s, int layer) {
    const float raw[AudioStyle::SetCount][MusicComposer::LayerCount] = {
        {0.8186f, 0.4874f, 0.5996f, 0.6496f, 0.6131f, 0.3724f, 0.5822f, 0.2466f, 0.8929f},
        {0.8571f, 0.5173f, 0.5996f, 0.6653f, 0.6075f, 0.4103f, 0.5822f, 0.2644f, 0.9688f}};
    const int set = s.set == 1 ? 1 : 0;
    return layer >= 1 && layer <= MusicComposer::LayerCount ? raw[set][layer - 1] : 1.0f;
}

// Plays a layer's score: at each block it starts the notes that begin in it, renders the sounding
// voices, then the echo and the room, all sample-exact to the clip position the mixer asks for.
class LayerStreamImpl final : public BlockStream {
public:
    static constexpr int Voices = 64;

    LayerStreamImpl(const AudioStyle& s, int layer)
        : _score(MusicComposer::Score(s, layer)),
          _form(MusicComposer::FormFrames(s)),
          _gain(LayerPeak(layer) / RawPeak(s, layer)),
          _slots(Voices) {
        _starts.reserve(_score.size());
        for (const instruments::Hit& h : _score) _starts.push_back(std::llround(h.note.start * kRate));
        const LayerRoom room = RoomOf(layer);
        if (room.wet > 0.0f) _room = std::make_unique<Reverb>(room.size, room.damping, kRate);
        _wet = room.wet;
        const LayerEcho echo = EchoOf(layer);
        if (echo.wet > 0.0f)
            _echo = std::make_unique<Echo>(s.Beat() * echo.beats, echo.feedback, echo.wet, kRate);
    }

private:
    struct Slot {
        instruments::Voice voice;
        int offset = 0;  // frames into the block where a note just started begins
    };

    void Seek(long long position) {
        for (Slot& slot : _slots) slot.voice.Stop();
        if (_room) _room->Clear();
        if (_echo) _echo->Clear();
        _next =
            static_cast<size_t>(std::lower_bound(_starts.begin(), _starts.end(), position) - _starts.begin());
    }

    void StartNote(size_t index, int offset) {
        // A free slot, or else the note nearest its end gives way.
        Slot* best = &_slots[0];
        for (Slot& slot : _slots) {
            if (!slot.voice.Active()) {
                best = &slot;
                break;
            }
            if (slot.voice.Remaining() < best->voice.Remaining()) best = &slot;
        }
        best->voice.Start(_score[index]);
        best->offset = offset;
    }

    void RenderBlock(long long position, float* out, int frames) override {
        if (position != _at) {
            if (position == 0 && _at == _form)
                _next = 0;  // the form starts over; what still rings goes on
            else
                Seek(position);
        }
        _at = position + frames;
        std::fill(_left, _left + frames, 0.0f);
        std::fill(_right, _right + frames, 0.0f);
        while (_next < _starts.size() && _starts[_next] < _at) {
            StartNote(_next, static_cast<int>(std::max(0LL, _starts[_next] - position)));
            ++_next;
        }
        for (Slot& slot : _slots) {
            if (!slot.voice.Active()) continue;
            slot.voice.Render(_left + slot.offset, _right + slot.offset, frames - slot.offset);
            slot.offset = 0;
        }
        if (_echo) _echo->Process(_left, _right, frames);
        if (_room) _room->Process(_left, _right, frames, _wet);
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = _left[i] * _gain;
            out[2 * i + 1] = _right[i] * _gain;
        }
    }

    Score _score;
    std::vector<long long> _starts;
    long long _form;
    float _gain;
    std::vector<Slot> _slots;
    std::unique_ptr<Reverb> _room;
    float _wet = 0.0f;
    std::unique_ptr<Echo> _echo;
    size_t _next = 0;
    long long _at = -1;
    float _left[Block] = {}, _right[Block] = {};
};
}  // namespace

const char* MusicComposer::LayerName(int layer) {
    const char* names[LayerCount] = {"Pad",    "Bass",  "Pulse",         "Chords", "Arpeggio",
                                     "Melody", "Drums", "CounterMelody", "Strings"};
    return layer >= 1 && layer <= LayerCount ? names[layer - 1] : "";
}

long long MusicComposer::IntroFrames(const AudioStyle&) {
    return static_cast<long long>(3.5 * kRate);
}

long long MusicComposer::FormFrames(const AudioStyle& style) {
    return style.FormFrames();
}

std::vector<instruments::Hit> MusicComposer::Score(const AudioStyle& style, int layer) {
    std::vector<instruments::Hit> score;
    if (layer < 1 || layer > LayerCount) return score;
    for (int b = 0; b < AudioStyle::FormBars; ++b) ComposeLayerBar(style, layer, b, score);
    std::stable_sort(score.begin(), score.end(), [](const instruments::Hit& a, const instruments::Hit& b) {
        return a.note.start < b.note.start;
    });
    return score;
}

std::unique_ptr<AudioStream> MusicComposer::LayerStream(const AudioStyle& style, int layer) {
    return std::make_unique<LayerStreamImpl>(style, layer);
}

OneShot MusicComposer::IntroShot(const AudioStyle& s) {
    OneShot shot;
    std::vector<instruments::Hit>& score = shot.score;
    // A rising bell arpeggio and an airy swell that land on the tonic when the layers begin (1.5 s).
    const int steps[6] = {0, 2, 4, 7, 9, 11};
    for (int i = 0; i < 6; ++i)
        instruments::Bell(
            score, MakeNote(0.05 + i * 0.22, 0.3, s.ScaleNote(steps[i]), 0.55f + 0.05f * i, -0.5f + 0.2f * i),
            1.0f, 3.5f, 1.8f);
    instruments::NoiseSweep(score, 0.0, 1.55, 500.0f, 6000.0f, 1.2f, 0.5f, 0.0f, 31337u);
    for (int midi : s.Voicing(0, 62, 3))
        instruments::Pad(score, MakeNote(0.0, 1.3, midi, 0.45f, 0.0f), 0.5f, 1.0f);
    instruments::Bell(score, MakeNote(1.5, 1.0, s.ScaleNote(14), 0.8f, 0.0f), 1.4f, 2.0f, 1.5f);
    instruments::Bell(score, MakeNote(1.5, 1.0, s.ScaleNote(7), 0.6f, 0.0f), 1.4f, 1.0f, 1.0f);
    shot.frames = IntroFrames(s);
    shot.roomSize = 0.85f;
    shot.roomDamping = 0.3f;
    shot.wet = 0.45f;
    shot.level = 0.45f;
    // Its peak before it is brought to its level, set by set.
    shot.rawPeak = s.set == 1 ? 0.756078064f : 0.737233937f;
    shot.fadeIn = 48;
    shot.fadeOut = 4800;
    return shot;
}

std::unique_ptr<AudioStream> MusicComposer::IntroStream(const AudioStyle& style) {
    return MakeOneShotStream(IntroShot(style));
}

}  // namespace hr
