// Screen triggers and their sounds.
#include "gui/GUIBackbone.h"

#include "gui/GameFlowLinks.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hr {

GUIBackbone* GUIBackbone::Instance = nullptr;

void GUIBackbone::Awake() {
    Instance = this;
    _guiAnimator = GetComponent<Animator>();
    _currentAnimTrigger = AnimTriggerNone;
    gameObject()->DontDestroyOnLoad();
    if (!gameSceneName.empty()) scene().LoadScene(gameSceneName);
}

void GUIBackbone::Start() {
    ShowStart();
}

void GUIBackbone::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GUIBackbone::OnAnimationEvent(const std::string& name) {
    if (name == "OnTutorialTransitionDone") OnTutorialTransitionDone();
}

void GUIBackbone::ShowStart() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerReturnToTitle);
}

void GUIBackbone::ShowHud() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerStartGame);
}

void GUIBackbone::ShowPause() {
    GameFlowLinks::PlaySoundGuiMenu();
    TriggerGuiAnimation(AnimTriggerPauseGame);
}

void GUIBackbone::ShowFail() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerFail);
}

void GUIBackbone::ShowOptionsMenu() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenOptions);
}

void GUIBackbone::CloseOptionsMenu() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenOptions);
}

void GUIBackbone::ShowCredits() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenCredits);
}

void GUIBackbone::CloseCredits() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerCloseCredits);
}

void GUIBackbone::ShowTutorial() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenTutorial);
}

void GUIBackbone::ShowNextTutorial() {
    GameFlowLinks::PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerTutorialNext);
}

void GUIBackbone::TriggerGuiAnimation(const std::string& animTrigger) {
    Animator* animator = _guiAnimator.Get();
    if (animator && _currentAnimTrigger != AnimTriggerNone) animator->ResetTrigger(_currentAnimTrigger);
    _currentAnimTrigger = animTrigger;
    if (animator) animator->SetTrigger(animTrigger);
}

void GUIBackbone::OnTutorialTransitionDone() {
    StartRoutine(OpenNextSlideWhenBoardRests());
}

Routine GUIBackbone::OpenNextSlideWhenBoardRests() {
    while (!GameFlowLinks::IsBoardAtRest()) co_await NextFrame();
    GameFlowLinks::OnTutorialTransitionDone();
    // Paused (or left) meanwhile: the overlay comes back with the HUD instead.
    if (_currentAnimTrigger == AnimTriggerTutorialNext) TriggerGuiAnimation(AnimTriggerOpenTutorial);
}

void GUIBackbone::Quit() {
    Debug::Log("Quit");
    // The app ends after this frame, running the quit notifications (which save a running game) first.
    Application::Quit();
}

}  // namespace hr
