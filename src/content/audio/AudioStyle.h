// What makes an audio set sound like itself: key, tempo, chord progressions and the melody's rhythm.
// The two sets differ in key and tempo so that launches sound different. The music's form is four
// sections of eight bars, A A' B A'': the B section (the bridge) has chords of its own.
#pragma once
#include <array>
#include <vector>

namespace hr {

struct AudioStyle {
    static constexpr int SetCount = 2;
    static constexpr int Bars = 8;  // of a section
    static constexpr int Sections = 4;
    static constexpr int FormBars = Bars * Sections;
    static constexpr int BeatsPerBar = 4;

    const char* name = "";
    int set = 0;
    int tonicMidi = 62;  // the tonic in the fourth octave
    int framesPerBeat = 30000;
    std::array<int, Bars> progression{};  // scale degree (0 = I) of each bar's chord
    std::array<int, Bars> bridge{};       // the same in the B section
    // The melody's onsets and lengths in eighths, one list per bar kind (call, answer, run, close).
    std::array<std::vector<std::array<int, 2>>, 4> rhythm;

    double Beat() const;       // seconds
    double BarLength() const;  // seconds
    long long FormFrames() const;
    // The section (0 to 3) a bar of the form is in; bars past the form wrap.
    static int Section(int bar);
    // The midi note of a scale step counted from the tonic (7 steps an octave, negative below).
    int ScaleNote(int step) const;
    // The chord of a bar of the form as scale steps: root, third, fifth, seventh.
    std::array<int, 4> ChordSteps(int bar) const;
    // Chord notes of a bar placed close around a centre note (smooth voice leading).
    std::vector<int> Voicing(int bar, int centreMidi, int notes = 3) const;

    // Style of set 0 or 1; any other index reads as set 0.
    static const AudioStyle& ForSet(int set);
};

}  // namespace hr
