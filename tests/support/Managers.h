// The managers that the game's components call, for test scenes that build only a part of the "Game"
// scene (where every one of them always exists).
#pragma once
#include "audio/AudioSelector.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace hr::test_support {

// The scene's manager of this kind, created when the scene has none yet, so that a test's own
// manager or double stays the one its code reaches.
template <class T>
T* EnsureManager(Scene& scene, const char* name) {
    if (T* found = scene.FindComponent<T>()) return found;
    return scene.CreateObject(name)->AddComponent<T>();
}

// The audio as the game's pieces reach it: counts some of the sounds they ask for and plays none.
struct CountingAudio : AudioSelector {
    int drops = 0, launches = 0, bombPlaces = 0;
    void PlaySoundDrop() override { ++drops; }
    void PlaySoundSmartBombLaunch() override { ++launches; }
    void PlaySoundSmartBombPlace() override { ++bombPlaces; }
};

}  // namespace hr::test_support
