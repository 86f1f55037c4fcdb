// A sound played once from a short score: its notes, a room, a high pass against any offset, a level
// and short fades at both ends, all made a block at a time as the mixer asks for it, so nothing of it
// is stored. Blocks in order give exactly the same samples as rendering the whole sound at once.
#pragma once
#include <memory>
#include <vector>

#include "content/audio/Instruments.h"

namespace hr {

class AudioStream;

struct OneShot {
    std::vector<instruments::Hit> score;  // in the order the notes are summed
    long long frames = 0;
    float roomSize = 0.5f, roomDamping = 0.4f, wet = 0.2f;
    // The sound is scaled so its peak is `level`: `rawPeak` is the peak before scaling, found once
    // by rendering it (a table, as the sound does not change from run to run).
    float level = 0.5f, rawPeak = 1.0f;
    int fadeIn = 0, fadeOut = 0;
};

std::unique_ptr<AudioStream> MakeOneShotStream(OneShot shot);

}  // namespace hr
