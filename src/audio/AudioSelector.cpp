// Choice of the audio set, forwarding, and the stored sound and music options.
#include "audio/AudioSelector.h"

#include <string>

#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "rules/Random.h"

namespace hr {

// Routes the game's audio calls to one AudioManager, so callers need not know which set is
// playing. Awake settles the index first and then applies the stored options to that set; Start
// plays the intro and queues the layered music behind it. Each forwarded call looks the set up
// again through Chosen and does nothing when there is none. The two toggles also write the options
// back to the settings store.
AudioSelector* AudioSelector::Instance = nullptr;

HR_EDITOR_VALUES(AudioSelector) {
    v.Field("delay", &AudioSelector::delay, "seconds between the music intro and the layered music");
}

void AudioSelector::Awake() {
    Instance = this;
    if (audioManagers.empty()) {
        Debug::LogError("AudioSelector: no audio set in the scene; the game plays without sound");
        _selected = 0;
    } else {
        _selected = Random::Range(0, static_cast<int>(audioManagers.size()) - 1);
    }
    // Needs _selected to be settled, because the options are applied to the set that Chosen
    // returns.
    RestoreSoundSettings();
}

void AudioSelector::OnDestroy() {
    // Clears the pointer only while it still refers to this object, so a selector that has since
    // registered itself stays reachable.
    if (Instance == this) Instance = nullptr;
}

AudioManager* AudioSelector::Chosen() const {
    // Covers the empty list too: _selected is then 0, and 0 >= 0 gives null.
    if (_selected < 0 || _selected >= static_cast<int>(audioManagers.size())) return nullptr;
    return audioManagers[_selected].Get();
}

void AudioSelector::Start() {
    AudioManager* chosen = Chosen();
    // With music off PlayOneShot returns false, so the delayed start of the layers is not queued
    // either.
    if (chosen && chosen->PlayOneShot()) StartRoutine(StartMusicAfterDelay());
}

Routine AudioSelector::StartMusicAfterDelay() {
    co_await WaitSeconds(delay);
    StartMusic();
}

// A missing key counts as on, and a stored value counts as on only when it is exactly 1.
void AudioSelector::RestoreSoundSettings() {
    SettingsStore* store = SettingsStore::Instance();
    bool musicWanted = true;
    if (store->HasKey("MusicOn")) {
        musicWanted = store->GetInt("MusicOn") == 1;
        Debug::Log(musicWanted ? "Music On" : "Music Off");
    } else {
        Debug::Log("No Music Key");
    }
    bool soundWanted = true;
    if (store->HasKey("SoundOn")) {
        soundWanted = store->GetInt("SoundOn") == 1;
        Debug::Log(soundWanted ? "Sound On" : "Sound Off");
    } else {
        Debug::Log("No Sound Key");
    }
    AudioManager* chosen = Chosen();
    if (!chosen) return;
    // A toggle flips whatever state it finds, so it may run only on a difference. Stored 0 with
    // _musicOn true gives one toggle; stored 1 gives none.
    if (musicWanted != chosen->_musicOn) chosen->ToggleMusic();
    if (soundWanted != chosen->_soundOn) chosen->ToggleSounds();
}

// Both options are written together, so toggling one also stores the current state of the other.
// Without a set the stored values stay as they are.
void AudioSelector::SafeSoundSettings() {
    AudioManager* chosen = Chosen();
    if (!chosen) return;
    const int music = chosen->_musicOn ? 1 : 0;
    // Not the start delay's momentary mute: storing that would switch sounds off for good.
    const int sound = chosen->SoundOption() ? 1 : 0;
    SettingsStore* store = SettingsStore::Instance();
    store->SetInt("MusicOn", music);
    store->SetInt("SoundOn", sound);
    Debug::Log("Saved Options: Music " + std::to_string(music) + ", Sound " + std::to_string(sound));
}

bool AudioSelector::IsSoundOn() const {
    AudioManager* chosen = Chosen();
    // Reads _soundOn itself, so during the set's start delay this is false although SoundOption is
    // true.
    return chosen && chosen->_soundOn;
}

bool AudioSelector::IsMusicOn() const {
    AudioManager* chosen = Chosen();
    return chosen && chosen->_musicOn;
}

bool AudioSelector::ToggleMusic() {
    AudioManager* chosen = Chosen();
    if (!chosen) return false;
    bool on = chosen->ToggleMusic();
    SafeSoundSettings();
    return on;
}

bool AudioSelector::ToggleSounds() {
    AudioManager* chosen = Chosen();
    if (!chosen) return false;
    bool on = chosen->ToggleSounds();
    SafeSoundSettings();
    return on;
}

// The do-while wrapper turns the null test and the call into a single statement that takes the
// semicolon written after the macro.
#define HR_FORWARD(Call)                                   \
    do {                                                   \
        if (AudioManager* chosen = Chosen()) chosen->Call; \
    } while (false)

void AudioSelector::StartMusic() {
    HR_FORWARD(StartMusic());
}
void AudioSelector::StopMusic() {
    HR_FORWARD(StopMusic());
}
void AudioSelector::ResetMusicTrackVolumes() {
    HR_FORWARD(ResetMusicTrackVolumes());
}
void AudioSelector::SetBlockLevelMusic(int blockCount) {
    HR_FORWARD(SetBlockLevelMusic(blockCount));
}
void AudioSelector::SetMusicTrackVolume(int track, float volume) {
    HR_FORWARD(SetMusicTrackVolume(track, volume));
}
void AudioSelector::PlaySoundPlace() {
    HR_FORWARD(PlaySoundPlace());
}
void AudioSelector::PlaySoundGrow(int numberOfBlocks) {
    HR_FORWARD(PlaySoundGrow(numberOfBlocks));
}
void AudioSelector::PlaySoundRoofGrow(int stage) {
    HR_FORWARD(PlaySoundRoofGrow(stage));
}
void AudioSelector::PlaySoundSmartBombPlace() {
    HR_FORWARD(PlaySoundSmartBombPlace());
}
void AudioSelector::PlaySoundSmartBombLaunch() {
    HR_FORWARD(PlaySoundSmartBombLaunch());
}
void AudioSelector::PlaySoundDrop() {
    HR_FORWARD(PlaySoundDrop());
}
void AudioSelector::PlaySoundGameStart() {
    HR_FORWARD(PlaySoundGameStart());
}
void AudioSelector::PlaySoundGameFail() {
    HR_FORWARD(PlaySoundGameFail());
}
void AudioSelector::PlaySoundButtonDown() {
    HR_FORWARD(PlaySoundButtonDown());
}
void AudioSelector::PlaySoundGuiTransition() {
    HR_FORWARD(PlaySoundGuiTransition());
}
void AudioSelector::PlaySoundGuiMenu() {
    HR_FORWARD(PlaySoundGuiMenu());
}

#undef HR_FORWARD

}  // namespace hr
