// Streamed clips of the audio sets.
#include "content/audio/AudioSetLibrary.h"

#include <memory>
#include <string>

#include "content/audio/AudioStyle.h"
#include "platform/audio/AudioClip.h"

namespace hr {
namespace {
// Render functions and streams hold their own copy of the style: the mixer may still be playing
// while the program's statics are torn down at exit.
AudioSetClips Build(int set) {
    AudioSetClips clips;
    const AudioStyle style = AudioStyle::ForSet(set);
    const std::string prefix = std::string(style.name) + ".";
    for (int i = 0; i < static_cast<int>(SoundEffect::Count); ++i) {
        auto effect = static_cast<SoundEffect>(i);
        clips.effects[static_cast<size_t>(i)] =
            AudioClip::Streamed(prefix + SoundEffects::Name(effect), SoundEffects::Frames(effect),
                                [style, effect] { return SoundEffects::Stream(style, effect); });
    }
    clips.intro = AudioClip::Streamed(prefix + "Intro", MusicComposer::IntroFrames(style),
                                      [style] { return MusicComposer::IntroStream(style); });
    for (int layer = 1; layer <= MusicComposer::LayerCount; ++layer)
        clips.layers[static_cast<size_t>(layer - 1)] = AudioClip::Streamed(
            prefix + "Layer" + std::to_string(layer) + "." + MusicComposer::LayerName(layer),
            MusicComposer::FormFrames(style),
            [style, layer] { return MusicComposer::LayerStream(style, layer); });
    return clips;
}
}  // namespace

const AudioSetClips& AudioSetLibrary::Get(int set) {
    static const AudioSetClips sets[AudioStyle::SetCount] = {Build(0), Build(1)};
    return sets[set == 1 ? 1 : 0];
}

}  // namespace hr
