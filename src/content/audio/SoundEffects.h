// The sound effects of an audio set, in the set's key: placements, growth, roofs, drops, bombs,
// game start and fail, and the GUI sounds.
#pragma once
#include <memory>

namespace hr {

struct AudioStyle;
struct OneShot;
class AudioStream;

enum class SoundEffect {
    Place1,
    Place2,
    Place3,
    Drop,
    Morph,
    Grow1,
    Grow2,
    Grow3,
    Grow4,
    Roof1,
    Roof2,
    Roof3,
    Roof4,
    Roof5,
    Roof6,
    BombPlace,
    BombLaunch,
    GameStart,
    GameFail,
    Button,
    GuiTransition,
    GuiMenu,
    Count
};

class SoundEffects {
public:
    static const char* Name(SoundEffect effect);
    static long long Frames(SoundEffect effect);
    // The effect's notes and levels, and the effect made as it plays, for a streamed clip of Frames.
    static OneShot Shot(const AudioStyle& style, SoundEffect effect);
    static std::unique_ptr<AudioStream> Stream(const AudioStyle& style, SoundEffect effect);
};

}  // namespace hr
