// The operations every audio set offers and the selector forwards, in slot order.
#pragma once

namespace hr {

// Purely abstract, with no state and no default behaviour, so a concrete set has to override every
// operation before it can be created. Music and sounds are switched separately, each by its own
// toggle. The virtual destructor lets a set be deleted through a pointer to this interface.
class AudioInterface {
public:
    virtual ~AudioInterface() = default;
    virtual void StartMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void ResetMusicTrackVolumes() = 0;
    virtual void SetBlockLevelMusic(int blockCount) = 0;
    virtual void SetMusicTrackVolume(int track, float volume) = 0;
    virtual bool ToggleMusic() = 0;
    virtual bool ToggleSounds() = 0;
    virtual void PlaySoundPlace() = 0;
    virtual void PlaySoundGrow(int numberOfBlocks) = 0;
    virtual void PlaySoundRoofGrow(int stage) = 0;
    virtual void PlaySoundSmartBombPlace() = 0;
    virtual void PlaySoundSmartBombLaunch() = 0;
    virtual void PlaySoundDrop() = 0;
    virtual void PlaySoundGameStart() = 0;
    virtual void PlaySoundGameFail() = 0;
    virtual void PlaySoundButtonDown() = 0;
    virtual void PlaySoundGuiTransition() = 0;
    virtual void PlaySoundGuiMenu() = 0;
};

}  // namespace hr
