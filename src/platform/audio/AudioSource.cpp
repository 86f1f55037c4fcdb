// Audio sources: the game-side view of one mixer voice.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"

namespace hr {

// Turns a source's calls into engine commands for one voice and keeps the result they should have.
// Play, Stop and the position calls go through Sent, which stores the command's sequence number
// with the expected playing flag and position. Reads return those until the engine has applied
// that number, then the published values. The voice is taken in Awake, or in Play if there is none
// yet, and goes back in OnDestroy or the destructor.
AudioSource::~AudioSource() {
    if (_voice >= 0) AudioEngine::Get().ReleaseVoice(_voice);
}

void AudioSource::Awake() {
    EnsureVoice();
}

// When the pool is used up _voice stays -1, and the next Play tries again.
void AudioSource::EnsureVoice() {
    if (_voice >= 0) return;
    _voice = AudioEngine::Get().AllocateVoice();
    // The voice may still hold its last owner's state until the mixer takes this stop.
    if (_voice >= 0) Sent(AudioEngine::Get().Stop(_voice), false, 0);
}

void AudioSource::Sent(std::uint64_t seq, bool playing, long long position) {
    if (seq) _lastSeq = seq;
    _localPlaying = playing;
    _localPosition = position;
}

void AudioSource::Update(float) {
    AudioEngine& engine = AudioEngine::Get();
    engine.Tick();
    if (_voice >= 0 &&
        (loop != _sentLoop || volume != _sentVolume || outputAudioMixerGroup.id != _sentGroup)) {
        _sentLoop = loop;
        _sentVolume = volume;
        _sentGroup = outputAudioMixerGroup.id;
        _lastSeq = engine.SetVoiceParams(_voice, loop, volume, _sentGroup);
        _localPlaying = IsPlaying();
        _localPosition = GetTimeSamples();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (_voice >= 0) AudioEngine::Get().ReleaseVoice(_voice);
    // Clearing the number keeps the destructor from releasing the voice a second time, when
    // another source may own it.
    _voice = -1;
}

void AudioSource::Play() {
    EnsureVoice();
    if (!clip || _voice < 0) return;
    // Noting what Play carries keeps the next Update from sending the same settings again.
    _sentLoop = loop;
    _sentVolume = volume;
    _sentGroup = outputAudioMixerGroup.id;
    // A clip without frames counts as not playing from the start.
    Sent(AudioEngine::Get().Play(_voice, clip, loop, volume, _sentGroup), clip->Frames() > 0, 0);
}

void AudioSource::Stop() {
    if (_voice < 0) return;
    Sent(AudioEngine::Get().Stop(_voice), false, 0);
}

bool AudioSource::IsPlaying() const {
    if (_voice < 0) return false;
    const AudioEngine& engine = AudioEngine::Get();
    // Before the command is applied, the published flag still describes the state that the command
    // is about to change.
    return engine.IsApplied(_lastSeq) ? engine.PublishedPlaying(_voice) : _localPlaying;
}

long long AudioSource::GetTimeSamples() const {
    if (_voice < 0) return 0;
    const AudioEngine& engine = AudioEngine::Get();
    return engine.IsApplied(_lastSeq) ? engine.PublishedPosition(_voice) : _localPosition;
}

void AudioSource::SetTimeSamples(long long frame) {
    if (_voice < 0) return;
    bool playing = IsPlaying();
    long long length = clip ? clip->Frames() : 0;
    long long position = frame < 0 ? 0 : frame;
    // With 48000 frames, position 50000 becomes 2000 when looping, else the source reads as
    // stopped at 0. A source that is not playing keeps a position past the end.
    if (playing && position >= length) {
        if (loop && length > 0) {
            position %= length;
        } else {
            playing = false;
            position = 0;
        }
    }
    // The engine gets the frame as given; the adjusted position only serves reads until the
    // command is applied.
    Sent(AudioEngine::Get().SetPosition(_voice, frame), playing, position);
}

void AudioSource::SyncTimeSamplesTo(const AudioSource& other) {
    if (_voice < 0 || other._voice < 0) return;
    bool playing = IsPlaying();
    // This is an estimate for local reads, with 0 for a source that is not playing. The command
    // carries the other voice's number, not this position.
    long long position = other.IsPlaying() ? other.GetTimeSamples() : 0;
    long long length = clip ? clip->Frames() : 0;
    if (playing && position >= length) {
        if (loop && length > 0) {
            position %= length;
        } else {
            playing = false;
            position = 0;
        }
    }
    Sent(AudioEngine::Get().SyncPosition(_voice, other._voice), playing, position);
}

}  // namespace hr
