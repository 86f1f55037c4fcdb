// The two audio styles.
#include "content/audio/AudioStyle.h"

#include <cstdlib>

#include "platform/audio/AudioClip.h"

namespace hr {
namespace {
AudioStyle MakeDaylight() {
    AudioStyle s;
    s.name = "Daylight";
    s.tonicMidi = 62;                          // D major
    s.framesPerBeat = 30000;                   // 96 beats a minute
    s.progression = {0, 5, 3, 4, 0, 5, 1, 4};  // I vi IV V I vi ii V
    s.bridge = {3, 4, 2, 5, 3, 4, 1, 4};       // IV V iii vi IV V ii V
    s.rhythm = {{{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                 {{0, 3}, {3, 1}, {4, 4}},
                 {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
                 {{0, 2}, {2, 2}, {4, 4}}}};
    return s;
}

AudioStyle MakeDusk() {
    AudioStyle s;
    s.name = "Dusk";
    s.set = 1;
    s.tonicMidi = 65;                          // F major, leaning on its relative minor
    s.framesPerBeat = 24000;                   // 120 beats a minute
    s.progression = {5, 3, 0, 4, 5, 3, 1, 4};  // vi IV I V vi IV ii V
    s.bridge = {1, 4, 0, 5, 3, 2, 1, 4};       // ii V I vi IV iii ii V
    s.rhythm = {{{{0, 1}, {1, 1}, {2, 1}, {3, 3}, {6, 2}},
                 {{1, 2}, {3, 1}, {4, 4}},
                 {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                 {{0, 3}, {3, 1}, {4, 4}}}};
    return s;
}

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
}  // namespace

double AudioStyle::Beat() const {
    return static_cast<double>(framesPerBeat) / AudioClip::SampleRate;
}
double AudioStyle::BarLength() const {
    return Beat() * BeatsPerBar;
}
long long AudioStyle::FormFrames() const {
    return static_cast<long long>(framesPerBeat) * BeatsPerBar * FormBars;
}

int AudioStyle::Section(int bar) {
    const int b = ((bar % FormBars) + FormBars) % FormBars;
    return b / Bars;
}

int AudioStyle::ScaleNote(int step) const {
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int degree = step - octave * 7;
    return tonicMidi + 12 * octave + kMajor[degree];
}

std::array<int, 4> AudioStyle::ChordSteps(int bar) const {
    const std::array<int, Bars>& chords = Section(bar) == 2 ? bridge : progression;
    int root = chords[static_cast<size_t>(((bar % Bars) + Bars) % Bars)];
    return {root, root + 2, root + 4, root + 6};
}

std::vector<int> AudioStyle::Voicing(int bar, int centreMidi, int notes) const {
    std::vector<int> out;
    std::array<int, 4> steps = ChordSteps(bar);
    for (int i = 0; i < notes && i < 4; ++i) {
        int midi = ScaleNote(steps[static_cast<size_t>(i)]);
        while (midi - centreMidi > 6) midi -= 12;
        while (centreMidi - midi > 6) midi += 12;
        out.push_back(midi);
    }
    return out;
}

const AudioStyle& AudioStyle::ForSet(int set) {
    static const AudioStyle styles[SetCount] = {MakeDaylight(), MakeDusk()};
    return styles[set == 1 ? 1 : 0];
}

}  // namespace hr
