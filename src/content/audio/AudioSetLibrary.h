// The clips of each audio set, made once per run as streamed clips: building a scene costs nothing and
// nothing is stored. Effects, the intro and the music layers are scores the mixer plays; a clip's
// stream is made when the clip is first heard, so the set not chosen costs nothing.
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
