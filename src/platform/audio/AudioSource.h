// An audio source: plays one clip on one voice of the mixer, into an output group. Reads (is playing,
// sample position) come from the mixer once it has taken the source's last command; until then they
// show what that command set, so a frame's code sees its own changes at once.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/audio/AudioMixer.h"

namespace hr {

class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    AudioMixerGroup outputAudioMixerGroup;
    bool loop = false;
    float volume = 1.0f;  // linear, 0 to 1

    ~AudioSource() override;
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the clip from its first sample (again, if it plays); nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // The playback position in sample frames.
    long long GetTimeSamples() const;
    // Out-of-range positions: negative reads as 0; past the end wraps when looping, else stops.
    void SetTimeSamples(long long frame);
    // Moves to the other source's position as it stands when the mixer takes the command, exact to
    // the sample however late that is; this is how layers stay locked together.
    void SyncTimeSamplesTo(const AudioSource& other);

    int Voice() const { return _voice; }

private:
    void EnsureVoice();
    void Sent(std::uint64_t seq, bool playing, long long position);

    int _voice = -1;
    std::uint64_t _lastSeq = 0;
    bool _localPlaying = false;
    long long _localPosition = 0;
    bool _sentLoop = false;
    float _sentVolume = 1.0f;
    int _sentGroup = -1;
};

}  // namespace hr
