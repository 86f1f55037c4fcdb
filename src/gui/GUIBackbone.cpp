// Screen triggers and their sounds.
#include "gui/GUIBackbone.h"

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "tutorial/TutorialManager.h"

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
    // No sound: the audio comes with the "Game" scene, which loads at the end of this frame.
    TriggerGuiAnimation(AnimTriggerReturnToTitle);
}

void GUIBackbone::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GUIBackbone::OnAnimationEvent(const std::string& name) {
    if (name == "OnTutorialTransitionDone") OnTutorialTransitionDone();
}

void GUIBackbone::ShowStart() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerReturnToTitle);
}

void GUIBackbone::ShowHud() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerStartGame);
}

void GUIBackbone::ShowPause() {
    AudioSelector::Instance->PlaySoundGuiMenu();
    TriggerGuiAnimation(AnimTriggerPauseGame);
}

void GUIBackbone::ShowFail() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerFail);
}

void GUIBackbone::ShowOptionsMenu() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenOptions);
}

void GUIBackbone::CloseOptionsMenu() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenOptions);
}

void GUIBackbone::ShowCredits() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenCredits);
}

void GUIBackbone::CloseCredits() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerCloseCredits);
}

void GUIBackbone::ShowTutorial() {
    AudioSelector::Instance->PlaySoundGuiTransition();
    TriggerGuiAnimation(AnimTriggerOpenTutorial);
}

void GUIBackbone::ShowNextTutorial() {
    AudioSelector::Instance->PlaySoundGuiTransition();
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
    while (!BoardGrowHandler::Instance->IsAtRest()) co_await NextFrame();
    TutorialManager::Instance->OnTransitionDone();
    // Paused (or left) meanwhile: the overlay comes back with the HUD instead.
    if (_currentAnimTrigger == AnimTriggerTutorialNext) TriggerGuiAnimation(AnimTriggerOpenTutorial);
}

void GUIBackbone::Quit() {
    Debug::Log("Quit");
    // The app ends after this frame, running the quit notifications (which save a running game) first.
    Application::Quit();
}

}  // namespace hr
