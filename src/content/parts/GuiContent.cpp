// The start scene: GUIBackbone with the screen animator and every screen, kept across the load of
// "Game", plus the GUI's script hooks (buttons, the screen line, the transition settle check).
#include "content/SceneParts.h"
#include "content/screens/Screens.h"
#include "gui/ControlsCard.h"
#include "gui/GUIBackbone.h"
#include "gui/GameState.h"
#include "gui/GuiEscapeHandler.h"
#include "gui/GuiHandlerQuestion.h"
#include "gui/MenuFocus.h"
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiEventSystem.h"
#include "platform/gui/UiPanel.h"
#include "platform/gui/UiScreenAnimator.h"

namespace hr {
namespace {

bool InTutorial() {
    return GameState::Instance && GameState::Instance->GameMode == GameMode::Tutorial;
}

// The screen states and the triggers that lead to them. "OpenMenue" toggles the options pane (and
// replaces the credits with it); every other trigger is taken from whichever state the GUI is in.
void SetUpScreenStates(Animator& animator, UiScreenAnimator& screens, const ScreenSet& set) {
    // Every state plays a clip whose first event applies its screens, so entering a state again
    // (the HUD after a tutorial level, a second page turn) replays its transitions.
    animator.states = {{"Boot", ""},
                       {"Title", "Screen_Title"},
                       {"Options", "Screen_Options"},
                       {"Credits", "Screen_Credits"},
                       {"Hud", "Screen_Hud"},
                       {"Pause", "Screen_Pause"},
                       {"Fail", "Screen_Fail"},
                       {"Tutorial", "Screen_Tutorial"},
                       {"TutorialNext", "TutNext"}};
    animator.transitions = {
        {"", GUIBackbone::AnimTriggerReturnToTitle, "Title"},
        {"Title", GUIBackbone::AnimTriggerOpenOptions, "Options"},
        {"Options", GUIBackbone::AnimTriggerOpenOptions, "Title"},
        {"Credits", GUIBackbone::AnimTriggerOpenOptions, "Options"},
        {"", GUIBackbone::AnimTriggerOpenCredits, "Credits"},
        {"", GUIBackbone::AnimTriggerCloseCredits, "Title"},
        {"", GUIBackbone::AnimTriggerStartGame, "Hud"},
        {"", GUIBackbone::AnimTriggerPauseGame, "Pause"},
        {"", GUIBackbone::AnimTriggerFail, "Fail"},
        {"", GUIBackbone::AnimTriggerOpenTutorial, "Tutorial"},
        {"", GUIBackbone::AnimTriggerTutorialNext, "TutorialNext"},
    };
    screens.panels = {set.title, set.titleStart, set.options, set.credits,
                      set.hud,   set.pause,      set.fail,    set.tutorial};
    screens.screenStates = {
        {"Title", {{set.title, set.titleStart}, {}}},
        {"Options", {{set.title, set.titleStart, set.options}, {}}},
        {"Credits", {{set.title, set.titleStart, set.credits}, {}}},
        // Resuming from the pause screen during a tutorial level returns to its overlay too.
        {"Hud", {{set.hud}, {}, {{set.tutorial, [] { return InTutorial(); }}}}},
        {"Pause", {{set.hud, set.pause}, {}}},
        {"Fail", {{set.fail}, {}}},
        {"Tutorial", {{set.hud, set.tutorial}, {}}},
        // The overlay leaves on a page turn and comes back with the next slide once the board stands.
        {"TutorialNext", {{set.hud}, {}}},
    };
}

// The tutorial's page turn: the overlay leaves and comes back, then the tutorial is told.
ClipPtr TutorialNextClip(float panelDuration) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "TutNext";
    clip->length = panelDuration * 2.0f + 0.05f;
    clip->Event(0.0f, UiScreenAnimator::EnterEvent);
    clip->Event(clip->length, "OnTutorialTransitionDone");
    return clip;
}

ClipPtr ScreenClip(const std::string& state) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Screen_" + state;
    clip->Event(0.0f, UiScreenAnimator::EnterEvent);
    return clip;
}

// A press that reaches whichever of two buttons is shown (replay and quit live on two screens).
void RegisterEither(const std::string& name, UiButton* a, UiButton* b) {
    Ref<UiButton> ra(a), rb(b);
    ScriptHooks::SetButton(name, [ra, rb] {
        return UiEventSystem::PressFromScript(ra.Get()) || UiEventSystem::PressFromScript(rb.Get());
    });
}

}  // namespace

void AddStartSceneObjects(Scene& scene) {
    UiBuilder ui(scene);
    GameObject* root = ui.Fill("GUIBackbone", nullptr);
    auto* animator = root->AddComponent<Animator>();
    auto* player = root->AddComponent<AnimationPlayer>();
    auto* screens = root->AddComponent<UiScreenAnimator>();
    root->AddComponent<UiEventSystem>();

    ScreenSet set;
    BuildTitleScreens(ui, root, set);
    BuildPlayScreens(ui, root, set);
    SetUpScreenStates(*animator, *screens, set);
    player->clips = {TutorialNextClip(set.tutorial->duration)};
    for (const char* state : {"Title", "Options", "Credits", "Hud", "Pause", "Fail", "Tutorial"})
        player->clips.push_back(ScreenClip(state));

    // Before the Esc handler: back closes the card first.
    auto* controls = root->AddComponent<ControlsCard>();
    Ref<ControlsCard> controlsRef(controls);
    controls->card = BuildControlsCard(ui, root, [controlsRef] {
        if (controlsRef) controlsRef->Toggle();
    });

    auto* escape = root->AddComponent<GuiEscapeHandler>();
    escape->creditsBackButton = set.creditsBackButton;
    escape->optionsButton = set.optionsButton;
    escape->pauseButton = set.pauseButton;
    escape->failQuitButton = set.failQuitButton;
    escape->titleScreen = set.title;
    root->AddComponent<MenuFocus>();

    // Last, so its Awake finds the animator and loads "Game" once the GUI exists.
    root->AddComponent<GUIBackbone>();

    RegisterEither("sound", set.soundBoxes[0], set.soundBoxes[1]);
    RegisterEither("music", set.musicBoxes[0], set.musicBoxes[1]);
    // QUIT and NEW GAME ask on the pause screen: `quit` and `replay` answer yes, `quit-no` answers no, at
    // once.
    auto answering = [](UiButton* onPause, UiButton* onFail, bool yes) {
        Ref<UiButton> pauseRef(onPause), failRef(onFail);
        return [pauseRef, failRef, yes] {
            bool pressed = UiEventSystem::PressFromScript(pauseRef.Get()) ||
                           UiEventSystem::PressFromScript(failRef.Get());
            GuiHandlerQuestion* question = GuiHandlerQuestion::Instance;
            if (pressed && question && question->IsAsking()) yes ? question->OnYes() : question->OnNo();
            return pressed;
        };
    };
    ScriptHooks::SetButton("quit", answering(set.pauseQuitButton, set.failQuitButton, true));
    ScriptHooks::SetButton("quit-no", answering(set.pauseQuitButton, set.failQuitButton, false));
    ScriptHooks::SetButton("replay", answering(set.pauseReplayButton, set.failReplayButton, true));
    ScriptHooks::SetLine("screen", [] {
        if (GuiHandlerQuestion::Instance && GuiHandlerQuestion::Instance->IsAsking())
            return GuiHandlerQuestion::Instance->QuestionName();
        return GUIBackbone::Instance ? GUIBackbone::Instance->CurrentAnimTrigger()
                                     : std::string(GUIBackbone::AnimTriggerNone);
    });
    Ref<UiScreenAnimator> screensRef(screens);
    ScriptHooks::AddSettledCheck("screen transitions",
                                 [screensRef] { return !screensRef || !screensRef->IsBusy(); });
}

}  // namespace hr
