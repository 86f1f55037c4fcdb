// The clips of each audio set, made once per run as deferred clips: building a scene costs nothing.
// Effects and the intro are synthesized on the game thread only when their set is chosen and an output
// listens; the music layers are streamed clips whose scores play in the mixer once they are heard.
#pragma once
#include <array>
#include <memory>

#include "content/audio/MusicComposer.h"
#include "content/audio/SoundEffects.h"

namespace hr {

class AudioClip;

struct AudioSetClips {
    std::array<std::shared_ptr<AudioClip>, static_cast<size_t>(SoundEffect::Count)> effects;
    std::shared_ptr<AudioClip> intro;
    std::array<std::shared_ptr<AudioClip>, MusicComposer::LayerCount> layers;  // layer n at n - 1

    const std::shared_ptr<AudioClip>& Effect(SoundEffect e) const { return effects[static_cast<size_t>(e)]; }
};

class AudioSetLibrary {
public:
    // Set 0 or 1 (others read as 0).
    static const AudioSetClips& Get(int set);
};

}  // namespace hr
