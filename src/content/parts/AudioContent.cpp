// Scene data of the audio: two synthesized audio sets (each an AudioManager with its sources and
// its mixer) and the AudioSelector that picks one of them per run.
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioSelector.h"
#include "content/SceneParts.h"
#include "content/audio/AudioSetLibrary.h"
#include "content/audio/AudioStyle.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"

namespace hr {
namespace {
// Builds the scene objects for two complete audio sets and a selector that holds both. For each
// set, the clips come from the library, each clip gets its own child object with a source, and
// each source is routed to a group of that set's mixer. The manager on the set's root then
// receives the sources by role: effects, intro, base track and the remaining tracks. Effects and
// intro play once, while the music layers loop.
Ref<AudioSource> AddSource(Scene& scene, GameObject* parent, const std::string& name,
                           const std::shared_ptr<AudioClip>& clip, const AudioMixerGroup& group,
                           bool loop = false) {
    GameObject* object = scene.CreateObject(name, parent);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->outputAudioMixerGroup = group;
    source->loop = loop;
    return source;
}

// Returns the manager so the caller can hand it to the selector. The set number picks both the
// clips and the style whose name labels the root, so the two have to agree on what a number means.
AudioManager* AddAudioSet(Scene& scene, int set) {
    const AudioSetClips& clips = AudioSetLibrary::Get(set);
    GameObject* root = scene.CreateObject(std::string("AudioSet_") + AudioStyle::ForSet(set).name);
    auto* manager = root->AddComponent<AudioManager>();

    // Each set has a mixer of its own, named like its root, so changing volumes in one leaves the
    // other alone.
    auto mixer = std::make_shared<AudioMixer>(root->GetName());
    // Effects at full level: the music's layers leave them room.
    const AudioMixerGroup effects = mixer->AddGroup("Effects", "EffectsVolume", 0.0f);
    const AudioMixerGroup intro = mixer->AddGroup("Intro");
    AudioMixerGroup tracks[AudioManager::TrackCount];
    // Tracks are counted from 1 in names but from 0 in the array. Only Track1 starts at 0; the
    // others start at VolumeMin, to be raised later through their named volume parameters such as
    // "Track2Volume".
    for (int n = 1; n <= AudioManager::TrackCount; ++n)
        tracks[n - 1] = mixer->AddGroup("Track" + std::to_string(n), "Track" + std::to_string(n) + "Volume",
                                        n == 1 ? 0.0f : AudioManager::VolumeMin);
    manager->MusicMixer = mixer;
    // The same value Track1 and the effects start with, so a track raised to the maximum matches
    // them.
    manager->VolumeMax = 0.0f;

    GameObject* sounds = scene.CreateObject("Sounds", root);
    // Every effect shares the "Sounds" parent and the effects group. It captures local variables
    // by reference, so it must not be kept beyond this function.
    auto fx = [&](const char* name, SoundEffect e) {
        return AddSource(scene, sounds, name, clips.Effect(e), effects);
    };
    manager->SoundPlace = {fx("SoundPlace_1", SoundEffect::Place1), fx("SoundPlace_2", SoundEffect::Place2),
                           fx("SoundPlace_3", SoundEffect::Place3)};
    manager->SoundDrop = fx("SoundDrop", SoundEffect::Drop);
    manager->SoundMorph = fx("SoundMorph", SoundEffect::Morph);
    manager->SoundGrow1 = fx("SoundGrow1", SoundEffect::Grow1);
    manager->SoundGrow2 = fx("SoundGrow2", SoundEffect::Grow2);
    manager->SoundGrow3 = fx("SoundGrow3", SoundEffect::Grow3);
    manager->SoundGrow4 = fx("SoundGrow4", SoundEffect::Grow4);
    manager->SoundRoofGrow1 = fx("SoundRoofGrow1", SoundEffect::Roof1);
    manager->SoundRoofGrow2 = fx("SoundRoofGrow2", SoundEffect::Roof2);
    manager->SoundRoofGrow3 = fx("SoundRoofGrow3", SoundEffect::Roof3);
    manager->SoundRoofGrow4 = fx("SoundRoofGrow4", SoundEffect::Roof4);
    manager->SoundRoofGrow5 = fx("SoundRoofGrow5", SoundEffect::Roof5);
    manager->SoundRoofGrow6 = fx("SoundRoofGrow6", SoundEffect::Roof6);
    manager->SoundSmartBombPlace = fx("SoundSmartBombPlace", SoundEffect::BombPlace);
    manager->SoundSmartBombLaunch = fx("SoundSmartBombLaunch", SoundEffect::BombLaunch);
    manager->SoundGameStart = fx("SoundGameStart", SoundEffect::GameStart);
    manager->SoundGameFail = fx("SoundGameFail", SoundEffect::GameFail);
    manager->SoundButtonDown = fx("SoundButtonDown", SoundEffect::Button);
    manager->SoundGuiTransition = fx("SoundGuiTransition", SoundEffect::GuiTransition);
    manager->SoundGuiMenu = fx("SoundGuiMenu", SoundEffect::GuiMenu);

    GameObject* music = scene.CreateObject("Music", root);
    // Left without looping, unlike the layers below, and in its own group so that track volumes do
    // not touch it.
    manager->musicOneShot = AddSource(scene, music, "MusicIntro", clips.intro, intro);
    // The first layer is kept apart from the others as the base, so it is not in MusicTrackSlaves.
    manager->MusicTrackBase = AddSource(scene, music, "MusicTrack1", clips.layers[0], tracks[0], true);
    // Slave 0 is therefore track 2, with clips.layers[1] and tracks[1]. The clips must hold at
    // least TrackCount layers, as the index is not checked here.
    for (int n = 2; n <= AudioManager::TrackCount; ++n)
        manager->MusicTrackSlaves.push_back(AddSource(scene, music, "MusicTrack" + std::to_string(n),
                                                      clips.layers[static_cast<size_t>(n - 1)], tracks[n - 1],
                                                      true));
    return manager;
}
}  // namespace

void AddAudioObjects(Scene& scene) {
    // One build: every field is in place (and --set applied) before any Awake runs, and the sets
    // are awake before the selector restores the options on its chosen set.
    scene.BeginBuild();
    AudioManager* first = AddAudioSet(scene, 0);
    AudioManager* second = AddAudioSet(scene, 1);
    GameObject* root = scene.CreateObject("AudioSelector");
    auto* selector = root->AddComponent<AudioSelector>();
    // Position in the list equals the set number, so the order matters to whoever picks by index.
    selector->audioManagers = {first, second};
    scene.EndBuild();
}

}  // namespace hr
