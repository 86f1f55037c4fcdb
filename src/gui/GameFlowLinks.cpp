// Calls into other subsystems. Their headers are included where they exist, and an operation is used
// once its manager offers it, so this file keeps building while the other subsystems grow.
#include "gui/GameFlowLinks.h"

#include "platform/Log.h"

#if __has_include("board/BoardGrowHandler.h")
#include "board/BoardGrowHandler.h"
#define HR_LINK_BOARD 1
#endif
#if __has_include("production/BuildingGenerator.h")
#include "production/BuildingGenerator.h"
#define HR_LINK_PRODUCTION 1
#endif
#if __has_include("production/ThemeSelector.h")
#include "production/ThemeSelector.h"
#define HR_LINK_THEMES 1
#endif
#if __has_include("records/HighScoreManager.h")
#include "records/HighScoreManager.h"
#define HR_LINK_SCORE 1
#endif
#if __has_include("records/PersistenceManager.h")
#include "records/PersistenceManager.h"
#define HR_LINK_PERSISTENCE 1
#endif
#if __has_include("records/LeaderBoards.h")
#include "records/LeaderBoards.h"
#define HR_LINK_LEADERBOARD 1
#endif
#if __has_include("audio/AudioSelector.h")
#include "audio/AudioSelector.h"
#define HR_LINK_AUDIO 1
#endif
#if __has_include("tutorial/TutorialManager.h")
#include "tutorial/TutorialManager.h"
#define HR_LINK_TUTORIAL 1
#endif
#if __has_include("input/ScreenResolution.h")
#include "input/ScreenResolution.h"
#define HR_LINK_SCREEN 1
#endif

namespace hr {
namespace {

std::function<void(const std::string&)>& Trace() {
    static std::function<void(const std::string&)> trace;
    return trace;
}
std::function<void(OnClearBoardCallback, OnGrowDoneCallback)>& ResetOverride() {
    static std::function<void(OnClearBoardCallback, OnGrowDoneCallback)> reset;
    return reset;
}
void Report(const std::string& call) {
    if (Trace()) Trace()(call);
}

// The registered manager of a kind, whether it offers Instance as a field, a function or `instance`.
template <class T>
T* InstanceOf() {
    if constexpr (requires { T::Instance(); })
        return T::Instance();
    else if constexpr (requires { T::Instance; })
        return T::Instance;
    else
        return T::instance;
}

}  // namespace

// Each body asks whether the manager offers the operation yet (`requires` in a generic lambda), so an
// operation that a subsystem has not built is skipped instead of breaking the build.
#define HR_LINK_CALL(Type, expr)                        \
    [&]([[maybe_unused]] auto* p) {                                    \
        if constexpr (requires { expr; }) {             \
            if (p) expr;                                \
        }                                               \
    }(InstanceOf<Type>())

void GameFlowLinks::ResetBoard(OnClearBoardCallback onClearBoard, OnGrowDoneCallback onGrowDone) {
    Report("Board.ResetBoard");
    if (ResetOverride()) {
        ResetOverride()(std::move(onClearBoard), std::move(onGrowDone));
        return;
    }
#ifdef HR_LINK_BOARD
    HR_LINK_CALL(BoardGrowHandler, p->ResetBoard(onClearBoard, onGrowDone));
#endif
}

void GameFlowLinks::ShowProduction(bool delay) {
    Report(std::string("Production.Show ") + (delay ? "1" : "0"));
#ifdef HR_LINK_PRODUCTION
    HR_LINK_CALL(BuildingGenerator, p->Show(delay));
#else
    (void)delay;
#endif
}

void GameFlowLinks::HideProduction() {
    Report("Production.Hide");
#ifdef HR_LINK_PRODUCTION
    HR_LINK_CALL(BuildingGenerator, p->Hide());
#endif
}

void GameFlowLinks::SelectTheme(ThemeName theme) {
    Report(std::string("Themes.SelectTheme ") + ToString(theme));
#ifdef HR_LINK_THEMES
    HR_LINK_CALL(ThemeSelector, p->SelectTheme(theme));
#else
    (void)theme;
#endif
}

void GameFlowLinks::ResetCurrentPoints() {
    Report("Score.ResetYourCurrentPoints");
#ifdef HR_LINK_SCORE
    HR_LINK_CALL(HighScoreManager, p->ResetYourCurrentPoints());
#endif
}

void GameFlowLinks::UpdateHighScoreData() {
    Report("Score.UpdateHighScoreData");
#ifdef HR_LINK_SCORE
    HR_LINK_CALL(HighScoreManager, p->UpdateHighScoreData());
#endif
}

void GameFlowLinks::PersistGameLevel() {
    Report("Persistence.PersistsGameLevel");
#ifdef HR_LINK_PERSISTENCE
    HR_LINK_CALL(PersistenceManager, p->PersistsGameLevel());
#endif
}

void GameFlowLinks::InvalidateSavedGame() {
    Report("Persistence.InvalidateSavedGame");
#ifdef HR_LINK_PERSISTENCE
    HR_LINK_CALL(PersistenceManager, p->InvalidateSavedGame());
#endif
}

void GameFlowLinks::ShowLeaderBoard() {
    Report("LeaderBoards.ShowLeaderBoardUi");
#ifdef HR_LINK_LEADERBOARD
    HR_LINK_CALL(LeaderBoards, p->ShowLeaderBoardUi());
#endif
}

void GameFlowLinks::ResetMusicTrackVolumes() {
    Report("Audio.ResetMusicTrackVolumes");
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, p->ResetMusicTrackVolumes());
#endif
}

void GameFlowLinks::PlaySoundGuiTransition() {
    Report("Audio.PlaySoundGuiTransition");
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, p->PlaySoundGuiTransition());
#endif
}

void GameFlowLinks::PlaySoundGuiMenu() {
    Report("Audio.PlaySoundGuiMenu");
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, p->PlaySoundGuiMenu());
#endif
}

void GameFlowLinks::PlaySoundGameFail() {
    Report("Audio.PlaySoundGameFail");
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, p->PlaySoundGameFail());
#endif
}

// Without an audio manager both options read as on, the default of a fresh install.
bool GameFlowLinks::IsSoundOn() {
    bool on = true;
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, on = p->IsSoundOn());
#endif
    return on;
}

bool GameFlowLinks::IsMusicOn() {
    bool on = true;
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, on = p->IsMusicOn());
#endif
    return on;
}

bool GameFlowLinks::ToggleSounds() {
    Report("Audio.ToggleSounds");
    bool on = IsSoundOn();
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, on = p->ToggleSounds());
#endif
    return on;
}

bool GameFlowLinks::ToggleMusic() {
    Report("Audio.ToggleMusic");
    bool on = IsMusicOn();
#ifdef HR_LINK_AUDIO
    HR_LINK_CALL(AudioSelector, on = p->ToggleMusic());
#endif
    return on;
}

// Without a tutorial manager there is no tutorial to lead into.
bool GameFlowLinks::TutorialsOff() {
    bool off = true;
#ifdef HR_LINK_TUTORIAL
    HR_LINK_CALL(TutorialManager, off = p->noTutorials || p->completed != 0);
#endif
    return off;
}

void GameFlowLinks::StartTutorial() {
    Report("Tutorial.StartTutorial");
#ifdef HR_LINK_TUTORIAL
    HR_LINK_CALL(TutorialManager, p->StartTutorial());
#endif
}

void GameFlowLinks::OnTutorialTransitionDone() {
    Report("Tutorial.OnTransitionDone");
#ifdef HR_LINK_TUTORIAL
    HR_LINK_CALL(TutorialManager, p->OnTransitionDone());
#endif
}

float GameFlowLinks::HudDownShift() {
    float shift = 0.0f;
#ifdef HR_LINK_SCREEN
    HR_LINK_CALL(ScreenResolution, shift = static_cast<float>(p->GetHudDownShift()));
#endif
    return shift;
}

void GameFlowLinks::SetTrace(std::function<void(const std::string&)> trace) { Trace() = std::move(trace); }

void GameFlowLinks::SetResetBoardOverride(std::function<void(OnClearBoardCallback, OnGrowDoneCallback)> reset) {
    ResetOverride() = std::move(reset);
}

void GameFlowLinks::ClearTestHooks() {
    Trace() = nullptr;
    ResetOverride() = nullptr;
}

}  // namespace hr
