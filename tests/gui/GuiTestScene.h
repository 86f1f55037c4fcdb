// The real start scene and the real "Game" scene, so the screens, their buttons and the flow between
// them reach the managers they call. The audio is swapped for one that notes the sounds asked for, and
// every frame notes when the board goes down for a reset.
#pragma once
#include <string>
#include <vector>

#include "audio/AudioSelector.h"
#include "content/Scenes.h"
#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "platform/Animator.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/gui/UiPanel.h"
#include "support/Managers.h"
#include "tutorial/TutorialManager.h"

namespace hr::test {

// The game's audio with the sounds of the screens and the music reset noted in order; nothing plays.
struct RecordingAudio : AudioSelector {
    std::vector<std::string> heard;
    void PlaySoundGameFail() override { heard.push_back("fail"); }
    void PlaySoundGuiTransition() override { heard.push_back("transition"); }
    void PlaySoundGuiMenu() override { heard.push_back("menu"); }
    void ResetMusicTrackVolumes() override { heard.push_back("music reset"); }

    // Takes the place of the scene's audio, with its sets and options.
    static RecordingAudio* Replace(Scene& scene) {
        AudioSelector* real = AudioSelector::Instance;
        scene.BeginBuild();
        auto* audio = scene.CreateObject("RecordingAudio")->AddComponent<RecordingAudio>();
        if (real) audio->audioManagers = real->audioManagers;
        scene.EndBuild();
        return audio;
    }
};

class GuiTestScene {
public:
    // settle: run until the board has grown and the title stands (else it is still growing).
    // tutorialsDone: a player who has been through the tutorial, so START opens a game.
    // touch: the device has a touch screen (a phone, a phone's browser).
    explicit GuiTestScene(bool settle = true, bool tutorialsDone = true, bool touch = false) {
        ScriptHooks::Clear();
        Input::Reset();
        Input::SetAndroid(touch);
        Input::SetScreenSize(1080, 1920);
        SettingsStore::Instance()->DeleteAll();
        GameServices::SetInstance(nullptr);  // a fresh client: no online best from an earlier test
        if (tutorialsDone) SettingsStore::Instance()->SetInt(TutorialManager::TutorialCompleteKey, 1);
        RegisterScenes(scene);
        scene.LoadSceneNow("Start");
        Frames(2);  // the first frame opens the title; "Game" loads at its end
        audio = RecordingAudio::Replace(scene);
        if (settle) Settle();
        resets = test_support::BoardResets();
    }
    ~GuiTestScene() {
        ScriptHooks::Clear();
        Input::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(1.0f / 60.0f);
            Input::BeginFrame();
            resets.Sample();
        }
    }
    // Runs until the screens and the board are still (at most twenty seconds).
    void Settle() {
        for (int i = 0; i < 1200 && !ScriptHooks::Unsettled().empty(); ++i) Frames(1);
    }
    bool Press(const std::string& button) {
        bool pressed = ScriptHooks::PressButton(button);
        Settle();
        return pressed;
    }
    std::string Screen() const { return ScriptHooks::Line("screen", "?"); }
    std::string State() const {
        return scene.FindObject("GUIBackbone")->GetComponent<Animator>()->CurrentState();
    }
    bool Shown(const std::string& panel) const {
        GameObject* o = scene.FindObject(panel);
        return o && o->ActiveInHierarchy() && o->GetComponent<UiPanel>()->IsShown();
    }
    // The board's resets since the title first stood.
    int BoardResets() const { return resets.count; }

    Scene scene;
    RecordingAudio* audio = nullptr;
    test_support::BoardResets resets;
};

}  // namespace hr::test
