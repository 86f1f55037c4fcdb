// Screen triggers and their sounds.
#include "gui/GUIBackbone.h"

#include <SDL.h>

#include "gui/GameFlowLinks.h"
#include "platform/Animator.h"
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
    GameFlowLinks::OnTutorialTransitionDone();
}

void GUIBackbone::Quit() {
    Debug::Log("Quit");
    // The app loop treats SDL's quit event as the player closing the game: quit notifications run
    // (saving a running game) before it exits. Without an event queue (unit tests) this does nothing.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace hr
