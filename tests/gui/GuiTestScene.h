// The real start scene with the game flow's objects in a "Game" scene that holds nothing else, so the
// screens, their buttons and the flow between them run without a board. The board's reset finishes at
// once through the test hook, as if its clips had played.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "content/SceneParts.h"
#include "gui/GUIBackbone.h"
#include "gui/GameFlowLinks.h"
#include "gui/GameState.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/gui/UiPanel.h"

namespace hr::test {

class GuiTestScene {
public:
    explicit GuiTestScene(bool setupFinished = true) {
        ScriptHooks::Clear();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        SettingsStore::Instance()->DeleteAll();
        GameFlowLinks::SetTrace([this](const std::string& call) { calls.push_back(call); });
        GameFlowLinks::SetResetBoardOverride([](OnClearBoardCallback clear, OnGrowDoneCallback grow) {
            if (clear) clear();
            if (grow) grow(false);
        });
        scene.RegisterScene("Start", [](Scene& s) { AddStartSceneObjects(s); });
        scene.RegisterScene("Game", [](Scene& s) { AddGameFlowObjects(s); });
        scene.LoadSceneNow("Start");
        Frames(2);  // the first frame opens the title; "Game" loads at its end
        if (GameState::Instance) GameState::Instance->hasFinishedInitialSetup = setupFinished;
        Settle();
    }
    ~GuiTestScene() {
        GameFlowLinks::ClearTestHooks();
        ScriptHooks::Clear();
        Input::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(1.0f / 60.0f);
            Input::BeginFrame();
        }
    }
    // Runs until the screens are still (at most ten seconds).
    void Settle() {
        for (int i = 0; i < 600 && !ScriptHooks::Unsettled().empty(); ++i) Frames(1);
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
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Scene scene;
    std::vector<std::string> calls;
};

}  // namespace hr::test
