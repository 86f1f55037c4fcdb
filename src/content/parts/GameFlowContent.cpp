// Scene data of the game flow: GameState and ThemeSwapper in the "Game" scene, their links to the
// screens kept from the start scene, and their lines of the script state block.
#include "audio/AudioSelector.h"
#include "buildings/SharedTypes.h"
#include "content/SceneParts.h"
#include "gui/GameState.h"
#include "gui/ThemeSwapper.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"
#include "records/HighScoreManager.h"

namespace hr {
namespace {

UiText* ScreenText(Scene& scene, const char* name) {
    GameObject* o = scene.FindObject(name);
    return o ? o->GetComponent<UiText>() : nullptr;
}

void RegisterGameFlowLines() {
    ScriptHooks::SetLine("mode", [] {
        return std::string(
            ToString(GameState::Instance ? GameState::Instance->GameMode : GameMode::Standard));
    });
    ScriptHooks::SetLine(
        "paused", [] { return std::string(GameState::Instance && GameState::Instance->Pause ? "1" : "0"); });
    ScriptHooks::SetLine("theme", [] {
        return ThemeSwapper::GetThemeNameString(
            ThemeSwapper::Instance ? ThemeSwapper::Instance->AppliedTheme() : ThemeName::Standard);
    });
    ScriptHooks::SetLine("options", [] {
        GameState* state = GameState::Instance;
        const AudioSelector* audio = AudioSelector::Instance;
        auto flag = [](bool on) { return on ? "1" : "0"; };
        return std::string("sound ") + flag(!audio || audio->IsSoundOn()) + " music " +
               flag(!audio || audio->IsMusicOn()) + " doubletap " +
               flag(state && state->IsDoubleTapInputOn()) + " undo " +
               flag(state && state->IsUndoOptionOn()) + " preview " +
               flag(!state || state->IsPreviewOptionOn()) + " rumble " + flag(state && state->IsRumbleOn()) +
               " focuspause " + flag(state && state->IsFocusPauseOn());
    });
}

}  // namespace

void AddGameFlowObjects(Scene& scene) {
    GameObject* flow = scene.CreateObject("GameFlow");
    flow->AddComponent<GameState>();
    auto* swapper = flow->AddComponent<ThemeSwapper>();
    swapper->selectedThemeText = ScreenText(scene, "ThemeName");

    // The score fields live on the screens of the start scene; the scoring fills them.
    if (auto* score = scene.FindComponent<HighScoreManager>()) {
        for (const char* name : {"CurrentScore", "FailScore"})
            if (UiText* t = ScreenText(scene, name)) score->currentScoreBoards.emplace_back(t);
        for (const char* name : {"HighScore", "FailHighScore"})
            if (UiText* t = ScreenText(scene, name)) score->highScoreBoards.emplace_back(t);
    }
    RegisterGameFlowLines();
}

}  // namespace hr
