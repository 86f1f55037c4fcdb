// The one way into sound: picks one of the scene's audio sets at random for the whole run, forwards
// every audio operation to it, keeps the sound and music options in the settings store, and starts
// the music after its intro.
#pragma once
#include <vector>

#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "platform/Component.h"

namespace hr {

class AudioSelector : public Component, public AudioInterface {
public:
    static AudioSelector* Instance;

    float delay = 1.5f;
    std::vector<Ref<AudioManager>> audioManagers;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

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

    bool IsSoundOn() const;
    bool IsMusicOn() const;

    int Selected() const { return _selected; }
    // The chosen set; none when the scene holds no usable set.
    AudioManager* Chosen() const;

private:
    void RestoreSoundSettings();
    void SafeSoundSettings();
    Routine StartMusicAfterDelay();

    int _selected = 0;
};

}  // namespace hr
