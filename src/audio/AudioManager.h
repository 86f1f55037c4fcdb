// One audio set: its sound-effect sources, the intro, the nine music layers with their mixer levels
// and fades, and the two options (sound, music) as this set holds them.
#pragma once
#include <memory>
#include <vector>

#include "audio/AudioInterface.h"
#include "platform/Component.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace hr {

class AudioManager : public Component, public AudioInterface {
public:
    static constexpr int TrackCount = 9;

    bool _soundOn = true;
    bool _musicOn = true;

    std::vector<Ref<AudioSource>> SoundPlace;
    Ref<AudioSource> SoundDrop;
    Ref<AudioSource> SoundMorph;
    Ref<AudioSource> SoundGrow1, SoundGrow2, SoundGrow3, SoundGrow4;
    Ref<AudioSource> SoundRoofGrow1, SoundRoofGrow2, SoundRoofGrow3, SoundRoofGrow4, SoundRoofGrow5,
        SoundRoofGrow6;
    Ref<AudioSource> SoundSmartBombPlace;
    Ref<AudioSource> SoundSmartBombLaunch;
    Ref<AudioSource> SoundGameStart;
    Ref<AudioSource> SoundGameFail;
    Ref<AudioSource> SoundButtonDown;
    Ref<AudioSource> SoundGuiTransition;
    Ref<AudioSource> SoundGuiMenu;

    Ref<AudioSource> musicOneShot;
    Ref<AudioSource> MusicTrackBase;
    std::vector<Ref<AudioSource>> MusicTrackSlaves;
    std::shared_ptr<AudioMixer> MusicMixer;
    float VolumeMax = 0.0f;
    static constexpr float VolumeMin = -80.0f;
    float MusicFadeSpeed = 20.0f;
    float Track2At = 3, Track3At = 4, Track4At = 5, Track5At = 6, Track6At = 7, Track7At = 8, Track8At = 9,
          Track9At = 10;

    int placeSoundIndex = 0;

    void Start() override;
    void Update(float dt) override;

    void StartMusic() override;
    void StopMusic() override;
    void ResetMusicTrackVolumes() override;
    void SetBlockLevelMusic(int blockCount) override;
    void SetMusicTrackVolume(int track, float volume) override;
    bool ToggleMusic() override;
    bool ToggleSounds() override;
    void PlaySoundPlace() override;
    void PlaySoundGrow(int numberOfBlocks) override;
    void PlaySoundRoofGrow(int stage) override;
    void PlaySoundSmartBombPlace() override;
    void PlaySoundSmartBombLaunch() override;
    void PlaySoundDrop() override;
    void PlaySoundGameStart() override;
    void PlaySoundGameFail() override;
    void PlaySoundButtonDown() override;
    void PlaySoundGuiTransition() override;
    void PlaySoundGuiMenu() override;

    // The sound option as the player set it: on during the start delay too, when sounds are only
    // held back for a moment.
    bool SoundOption() const { return _soundOn || _startMuted; }

    // Plays the intro when music is on; true when it did.
    bool PlayOneShot();

    // Layer n (1 to 9): the level its fade has reached and the level it heads for; 0 outside.
    float TrackVolume(int track) const;
    float TrackTargetVolume(int track) const;
    // Threshold of layer 2 to 9 (TrackNAt); 0 outside.
    float TrackAt(int track) const;
    // Every source of the set: the intro, the base layer, the effects, then the other layers.
    std::vector<AudioSource*> AllSources() const;

    Routine Track01Fade();
    Routine Track02Fade();
    Routine Track03Fade();
    Routine Track04Fade();
    Routine Track05Fade();
    Routine Track06Fade();
    Routine Track07Fade();
    Routine Track08Fade();
    Routine Track09Fade();

private:
    bool _startMuted = false;
    float _track1TargetVolume = 0.0f, _track2TargetVolume = VolumeMin, _track3TargetVolume = VolumeMin,
          _track4TargetVolume = VolumeMin, _track5TargetVolume = VolumeMin, _track6TargetVolume = VolumeMin,
          _track7TargetVolume = VolumeMin, _track8TargetVolume = VolumeMin, _track9TargetVolume = VolumeMin;
    float _track1Volume = 1.0f, _track2Volume = VolumeMin, _track3Volume = VolumeMin,
          _track4Volume = VolumeMin, _track5Volume = VolumeMin, _track6Volume = VolumeMin,
          _track7Volume = VolumeMin, _track8Volume = VolumeMin, _track9Volume = VolumeMin;

    float* TargetField(int track);
    float* LevelField(int track);
    Routine TrackFade(int track);
    void StartTrackFade(int track);
    Routine EnableSoundsAfterStartDelay();
    // Plays a source unless sounds are off; a skipping source does nothing while it still plays.
    void PlaySound(const Ref<AudioSource>& source, bool skipWhilePlaying);
    const Ref<AudioSource>* GrowSource(int numberOfBlocks) const;
    const Ref<AudioSource>* RoofSource(int stage) const;
};

}  // namespace hr
