// Sound effects, the options as one set holds them, and the layered music with its fades.
#include "audio/AudioManager.h"

#include <cmath>

#include "buildings/SharedTypes.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hr {

// Plays sound effects and a piece of music built from layers that run in step. Effects go through
// PlaySound, which is silent while _soundOn is false. For music, a base source sets the time and
// Update aligns the others to it. Each of the nine layers has a target volume and a current level:
// SetMusicTrackVolume and ResetMusicTrackVolumes write the target, and a fade routine moves the
// level towards it frame by frame and passes it to the mixer. The values named here are the ones
// exposed for editing.
HR_EDITOR_VALUES(AudioManager) {
    v.Field("VolumeMax", &AudioManager::VolumeMax, "mixer level in dB a music layer is raised to");
    v.Field("MusicFadeSpeed", &AudioManager::MusicFadeSpeed, "dB per second a music layer fades by");
    v.Field("Track2At", &AudioManager::Track2At, "block count from which music layer 2 is raised");
    v.Field("Track3At", &AudioManager::Track3At, "block count from which music layer 3 is raised");
    v.Field("Track4At", &AudioManager::Track4At, "block count from which music layer 4 is raised");
    v.Field("Track5At", &AudioManager::Track5At, "block count from which music layer 5 is raised");
    v.Field("Track6At", &AudioManager::Track6At, "block count from which music layer 6 is raised");
    v.Field("Track7At", &AudioManager::Track7At, "block count from which music layer 7 is raised");
    v.Field("Track8At", &AudioManager::Track8At, "block count from which music layer 8 is raised");
    v.Field("Track9At", &AudioManager::Track9At, "block count from which music layer 9 is raised");
}

namespace {
// Indexed by track - 1, in the same order as the tables in TargetField and LevelField; the names
// must match the mixer's parameters.
const char* const kTrackParameters[AudioManager::TrackCount] = {
    "Track1Volume", "Track2Volume", "Track3Volume", "Track4Volume", "Track5Volume",
    "Track6Volume", "Track7Volume", "Track8Volume", "Track9Volume"};

// Layers rise only in a standard game.
bool IsStandardGame() {
    // Reads through the instance, so a GameState must exist before a block count is reported.
    return GameState::Instance->GameMode == GameMode::Standard;
}
}  // namespace

// Tracks are numbered from 1, and any other number gives null, which callers test for. The result
// points at the member itself, so writing through it changes the target.
float* AudioManager::TargetField(int track) {
    float* fields[TrackCount] = {&_track1TargetVolume, &_track2TargetVolume, &_track3TargetVolume,
                                 &_track4TargetVolume, &_track5TargetVolume, &_track6TargetVolume,
                                 &_track7TargetVolume, &_track8TargetVolume, &_track9TargetVolume};
    return track >= 1 && track <= TrackCount ? fields[track - 1] : nullptr;
}

// The level is where a fade has got to, the target where it is heading; both use the same
// numbering.
float* AudioManager::LevelField(int track) {
    float* fields[TrackCount] = {&_track1Volume, &_track2Volume, &_track3Volume,
                                 &_track4Volume, &_track5Volume, &_track6Volume,
                                 &_track7Volume, &_track8Volume, &_track9Volume};
    return track >= 1 && track <= TrackCount ? fields[track - 1] : nullptr;
}

float AudioManager::TrackVolume(int track) const {
    // The cast only allows the lookup to be shared with the non-const callers; nothing is written
    // through the pointer.
    float* f = const_cast<AudioManager*>(this)->LevelField(track);
    return f ? *f : 0.0f;
}

float AudioManager::TrackTargetVolume(int track) const {
    float* f = const_cast<AudioManager*>(this)->TargetField(track);
    return f ? *f : 0.0f;
}

// Layer 1 has no threshold and gives 0, as do numbers out of range. The table starts at layer 2,
// so track 5 reads values[3], which is Track5At.
float AudioManager::TrackAt(int track) const {
    const float values[] = {Track2At, Track3At, Track4At, Track5At, Track6At, Track7At, Track8At, Track9At};
    return track >= 2 && track <= TrackCount ? values[track - 2] : 0.0f;
}

// Leaves out references that are not set, so the result holds no nulls, but positions in it do not
// identify a particular sound.
std::vector<AudioSource*> AudioManager::AllSources() const {
    std::vector<AudioSource*> out;
    auto add = [&out](const Ref<AudioSource>& r) {
        if (AudioSource* s = r.Get()) out.push_back(s);
    };
    add(musicOneShot);
    add(MusicTrackBase);
    for (const Ref<AudioSource>& r : SoundPlace) add(r);
    for (const Ref<AudioSource>* r :
         {&SoundDrop, &SoundMorph, &SoundGrow1, &SoundGrow2, &SoundGrow3, &SoundGrow4, &SoundRoofGrow1,
          &SoundRoofGrow2, &SoundRoofGrow3, &SoundRoofGrow4, &SoundRoofGrow5, &SoundRoofGrow6,
          &SoundSmartBombPlace, &SoundSmartBombLaunch, &SoundGameStart, &SoundGameFail, &SoundButtonDown,
          &SoundGuiTransition, &SoundGuiMenu})
        add(*r);
    for (const Ref<AudioSource>& r : MusicTrackSlaves) add(r);
    return out;
}

void AudioManager::Start() {
    if (!MusicTrackBase && !MusicTrackSlaves.empty())
        Debug::LogWarning("AudioManager: music layers without a base layer are not kept in step");
    if (SoundPlace.empty()) Debug::LogWarning("AudioManager: no placement sound");
    // Sounds stay silent for the first moments of a run, while the scene settles.
    if (_soundOn) {
        // Done only if sounds were on, so a set that starts with sounds off is not switched on by
        // the delay.
        _soundOn = false;
        _startMuted = true;
        StartRoutine(EnableSoundsAfterStartDelay());
    }
}

// Runs as a coroutine, so the scene goes on while it waits 0.3 seconds.
Routine AudioManager::EnableSoundsAfterStartDelay() {
    co_await WaitSeconds(0.3);
    _soundOn = true;
    _startMuted = false;
}

// The base is the clock. Aligning the other layers each frame keeps them from drifting apart,
// including layers too quiet to hear, so that they are in time when raised.
void AudioManager::Update(float) {
    if (!_musicOn) return;
    AudioSource* base = MusicTrackBase.Get();
    if (!base) return;
    for (const Ref<AudioSource>& slave : MusicTrackSlaves)
        if (AudioSource* s = slave.Get()) s->SyncTimeSamplesTo(*base);
}

void AudioManager::StartMusic() {
    if (!_musicOn) return;
    AudioSource* base = MusicTrackBase.Get();
    if (base) base->Play();
    for (const Ref<AudioSource>& slave : MusicTrackSlaves) {
        AudioSource* s = slave.Get();
        if (!s) continue;
        s->Play();
        // Aligned right after starting, so a layer need not wait for the next Update to be in
        // step.
        if (base) s->SyncTimeSamplesTo(*base);
    }
    // The mixer is given the targets, not the levels, so layers start at the volume they are meant
    // to reach.
    if (MusicMixer)
        for (int n = 1; n <= TrackCount; ++n) MusicMixer->SetFloat(kTrackParameters[n - 1], *TargetField(n));
}

// Leaves _musicOn as it is, so a later StartMusic still works; only ToggleMusic changes the
// option.
void AudioManager::StopMusic() {
    if (AudioSource* base = MusicTrackBase.Get()) base->Stop();
    for (const Ref<AudioSource>& slave : MusicTrackSlaves)
        if (AudioSource* s = slave.Get()) s->Stop();
}

bool AudioManager::ToggleMusic() {
    bool wasOn = _musicOn;
    // Must flip before StartMusic is called, because that returns at once while the flag is false.
    _musicOn = !_musicOn;
    if (wasOn)
        StopMusic();
    else
        StartMusic();
    return _musicOn;
}

// The result says whether music is on, not whether anything was heard: it is true even with no
// intro source set.
bool AudioManager::PlayOneShot() {
    if (!_musicOn) return false;
    if (AudioSource* intro = musicOneShot.Get()) intro->Play();
    return true;
}

// Raises every layer whose threshold has been reached, and lowers none. With thresholds 5, 10 and
// 15 for layers 2 to 4, a count of 10 raises layers 2 and 3. Repeated calls are cheap, since
// SetMusicTrackVolume ignores a target that is already set.
void AudioManager::SetBlockLevelMusic(int blockCount) {
    if (!IsStandardGame()) return;
    for (int n = 2; n <= TrackCount; ++n)
        if (static_cast<float>(blockCount) >= TrackAt(n)) SetMusicTrackVolume(n, VolumeMax);
}

// Changes of 0.1 or less are dropped, so with a target of -10 a request for -10.05 starts no fade.
// Unknown tracks and values that are not numbers are ignored, which keeps NaN out of the stored
// target.
void AudioManager::SetMusicTrackVolume(int track, float volume) {
    float* target = TargetField(track);
    if (!target || std::isnan(volume)) return;
    if (std::fabs(*target - volume) > 0.1f) {
        *target = volume;
        StartTrackFade(track);
    }
}

// Layer 1 is left alone, so the music keeps its first layer while the others fade out. A layer
// already at the minimum ends its fade on the first pass.
void AudioManager::ResetMusicTrackVolumes() {
    for (int n = 2; n <= TrackCount; ++n) {
        *TargetField(n) = VolumeMin;
        StartTrackFade(n);
    }
}

// Gives each layer its own routine, so layers fade independently; a number outside 1 to 9 starts
// nothing.
void AudioManager::StartTrackFade(int track) {
    switch (track) {
        case 1:
            StartRoutine(Track01Fade());
            break;
        case 2:
            StartRoutine(Track02Fade());
            break;
        case 3:
            StartRoutine(Track03Fade());
            break;
        case 4:
            StartRoutine(Track04Fade());
            break;
        case 5:
            StartRoutine(Track05Fade());
            break;
        case 6:
            StartRoutine(Track06Fade());
            break;
        case 7:
            StartRoutine(Track07Fade());
            break;
        case 8:
            StartRoutine(Track08Fade());
            break;
        case 9:
            StartRoutine(Track09Fade());
            break;
        default:
            break;
    }
}

// Not a coroutine itself: it hands back the routine made by TrackFade, as do the eight below.
Routine AudioManager::Track01Fade() {
    return TrackFade(1);
}
Routine AudioManager::Track02Fade() {
    return TrackFade(2);
}
Routine AudioManager::Track03Fade() {
    return TrackFade(3);
}
Routine AudioManager::Track04Fade() {
    return TrackFade(4);
}
Routine AudioManager::Track05Fade() {
    return TrackFade(5);
}
Routine AudioManager::Track06Fade() {
    return TrackFade(6);
}
Routine AudioManager::Track07Fade() {
    return TrackFade(7);
}
Routine AudioManager::Track08Fade() {
    return TrackFade(8);
}
Routine AudioManager::Track09Fade() {
    return TrackFade(9);
}

// Moves the level by MusicFadeSpeed times the frame time, so a fade lasts equally long at any
// frame rate. From -20 to 0 at 40 dB per second with frames of 0.25 s, the step is 10: the first
// pass gives -10, the second reaches 0 and ends.
Routine AudioManager::TrackFade(int track) {
    float* level = LevelField(track);
    const float* target = TargetField(track);
    if (!level || !target) co_return;
    while (true) {
        float v = *level;
        // Read again on each pass, so a target changed during the fade is followed, even if it
        // reverses the direction.
        const float t = *target;
        const float step = MusicFadeSpeed * scene().DeltaTime();
        bool done = false;
        // A speed that cannot move the level (0, negative, not a number) jumps to the target, or the
        // fade would never end.
        if (!(MusicFadeSpeed > 0.0f)) v = t;
        if (v < t) {
            v += step;
            // A step that would overshoot is cut to the target, or the level could swing around it
            // without ever ending.
            if (v >= t) {
                v = t;
                done = true;
            }
        } else if (v > t) {
            v -= step;
            if (v <= t) {
                v = t;
                done = true;
            }
        } else {
            done = true;
        }
        *level = v;
        // Comes before the exit below, so the mixer also receives the final value.
        if (MusicMixer) MusicMixer->SetFloat(kTrackParameters[track - 1], v);
        if (done) co_return;
        co_await NextFrame();
    }
}

// With skipWhilePlaying a sound still running is left to finish, so quick repeats do not restart
// it; without it Play is called each time. An unset source is silently skipped.
void AudioManager::PlaySound(const Ref<AudioSource>& source, bool skipWhilePlaying) {
    if (!_soundOn) return;
    AudioSource* s = source.Get();
    if (!s) return;
    if (skipWhilePlaying && s->IsPlaying()) return;
    s->Play();
}

// Only 1 to 4 have a sound; for other counts the null makes PlaySoundGrow do nothing.
const Ref<AudioSource>* AudioManager::GrowSource(int numberOfBlocks) const {
    switch (numberOfBlocks) {
        case 1:
            return &SoundGrow1;
        case 2:
            return &SoundGrow2;
        case 3:
            return &SoundGrow3;
        case 4:
            return &SoundGrow4;
        default:
            return nullptr;
    }
}

// Stages 1 to 6 have a sound, and others give null, as in GrowSource.
const Ref<AudioSource>* AudioManager::RoofSource(int stage) const {
    switch (stage) {
        case 1:
            return &SoundRoofGrow1;
        case 2:
            return &SoundRoofGrow2;
        case 3:
            return &SoundRoofGrow3;
        case 4:
            return &SoundRoofGrow4;
        case 5:
            return &SoundRoofGrow5;
        case 6:
            return &SoundRoofGrow6;
        default:
            return nullptr;
    }
}

// Switching off also stops effects already playing, while the music sources are left alone.
// Switching on plays nothing by itself. Returns the new state.
bool AudioManager::ToggleSounds() {
    bool wasOn = _soundOn;
    _soundOn = !_soundOn;
    if (wasOn) {
        auto stop = [](const Ref<AudioSource>& r) {
            if (AudioSource* s = r.Get()) s->Stop();
        };
        for (const Ref<AudioSource>& r : SoundPlace) stop(r);
        for (const Ref<AudioSource>* r :
             {&SoundDrop, &SoundMorph, &SoundGrow1, &SoundGrow2, &SoundGrow3, &SoundGrow4, &SoundRoofGrow1,
              &SoundRoofGrow2, &SoundRoofGrow3, &SoundRoofGrow4, &SoundRoofGrow5, &SoundRoofGrow6,
              &SoundSmartBombPlace, &SoundSmartBombLaunch, &SoundButtonDown, &SoundGuiMenu,
              &SoundGuiTransition, &SoundGameStart, &SoundGameFail})
            stop(*r);
    }
    return _soundOn;
}

void AudioManager::PlaySoundPlace() {
    // Tested here as well as in PlaySound, so the rotation does not advance while sounds are off;
    // the size test also protects the remainder below from dividing by zero.
    if (!_soundOn || SoundPlace.empty()) return;
    // The index may come from the editor: keep it inside the array.
    if (placeSoundIndex < 0 || placeSoundIndex >= static_cast<int>(SoundPlace.size())) placeSoundIndex = 0;
    PlaySound(SoundPlace[placeSoundIndex], false);
    // Steps through the sounds in turn: with three of them the indices run 0, 1, 2, 0.
    placeSoundIndex = (placeSoundIndex + 1) % static_cast<int>(SoundPlace.size());
}

void AudioManager::PlaySoundGrow(int numberOfBlocks) {
    if (const Ref<AudioSource>* s = GrowSource(numberOfBlocks)) PlaySound(*s, true);
}

void AudioManager::PlaySoundRoofGrow(int stage) {
    if (const Ref<AudioSource>* s = RoofSource(stage)) PlaySound(*s, true);
}

void AudioManager::PlaySoundSmartBombPlace() {
    PlaySound(SoundSmartBombPlace, true);
}
// Passes false, as PlaySoundDrop does, so a launch soon after another calls Play again instead of
// being skipped.
void AudioManager::PlaySoundSmartBombLaunch() {
    PlaySound(SoundSmartBombLaunch, false);
}
void AudioManager::PlaySoundDrop() {
    PlaySound(SoundDrop, false);
}
void AudioManager::PlaySoundGameStart() {
    PlaySound(SoundGameStart, true);
}
void AudioManager::PlaySoundGameFail() {
    PlaySound(SoundGameFail, true);
}
void AudioManager::PlaySoundButtonDown() {
    PlaySound(SoundButtonDown, true);
}
void AudioManager::PlaySoundGuiTransition() {
    PlaySound(SoundGuiTransition, true);
}
void AudioManager::PlaySoundGuiMenu() {
    PlaySound(SoundGuiMenu, true);
}

}  // namespace hr
