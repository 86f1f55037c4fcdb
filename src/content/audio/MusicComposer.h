// The music of an audio set: a short intro and a 32-bar piece (A A' B A'') in nine layers that play in
// step. Layer 1 (a warm pad over the chords with a broken-chord figure) stands alone; each further
// layer adds a part: bass, pulse, chords, arpeggio, melody, drums, counter-melody, strings and shimmer.
// The layers are not stored: each is a score of notes that a stream plays as the mixer asks for it.
#pragma once
#include <memory>
#include <vector>

#include "content/audio/Instruments.h"
#include "content/audio/OneShot.h"

namespace hr {

struct AudioStyle;
class AudioStream;

class MusicComposer {
public:
    static constexpr int LayerCount = 9;

    static const char* LayerName(int layer);
    static long long IntroFrames(const AudioStyle& style);
    // Every layer spans the whole form and then starts over; its notes ring on across the join.
    static long long FormFrames(const AudioStyle& style);

    // The intro's notes and levels, and the intro made as it plays, for a streamed clip of IntroFrames.
    static OneShot IntroShot(const AudioStyle& style);
    static std::unique_ptr<AudioStream> IntroStream(const AudioStyle& style);
    // The notes of a layer (1 to 9) over the form, in order of their start; empty outside.
    static std::vector<instruments::Hit> Score(const AudioStyle& style, int layer);
    // Layer 1 to 9 made as it plays, for a streamed clip of FormFrames.
    static std::unique_ptr<AudioStream> LayerStream(const AudioStyle& style, int layer);
};

}  // namespace hr
