// Calls into other subsystems. An operation is used once its manager offers it, so this file keeps
// building while the other subsystems grow their interfaces.
#include "gui/GameFlowLinks.h"

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "gui/GameState.h"
#include "gui/ScoreCard.h"
#include "input/ScreenResolution.h"
#include "platform/Log.h"
#include "production/BuildingGenerator.h"
#include "production/ThemeSelector.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/UndoManager.h"
#include "tutorial/TutorialManager.h"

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
#define HR_LINK_CALL(Type, expr)            \
    [&]([[maybe_unused]] auto* p) {         \
        if constexpr (requires { expr; }) { \
            if (p) expr;                    \
        }                                   \
    }(InstanceOf<Type>())

void GameFlowLinks::ResetBoard(OnClearBoardCallback onClearBoard, OnGrowDoneCallback onGrowDone) {
    Report("Board.ResetBoard");
    if (ResetOverride()) {
        ResetOverride()(std::move(onClearBoard), std::move(onGrowDone));
        return;
    }
    HR_LINK_CALL(BoardGrowHandler, p->ResetBoard(onClearBoard, onGrowDone));
}

void GameFlowLinks::ShowProduction(bool delay) {
    Report(std::string("Production.Show ") + (delay ? "1" : "0"));
    HR_LINK_CALL(BuildingGenerator, p->Show(delay));
}

void GameFlowLinks::HideProduction() {
    Report("Production.Hide");
    HR_LINK_CALL(BuildingGenerator, p->Hide());
}

void GameFlowLinks::SelectTheme(ThemeName theme) {
    Report(std::string("Themes.SelectTheme ") + ToString(theme));
    HR_LINK_CALL(ThemeSelector, p->SelectTheme(theme));
}

void GameFlowLinks::ResetCurrentPoints() {
    Report("Score.ResetYourCurrentPoints");
    HR_LINK_CALL(HighScoreManager, p->ResetYourCurrentPoints());
}

void GameFlowLinks::UpdateHighScoreData() {
    Report("Score.UpdateHighScoreData");
    HR_LINK_CALL(HighScoreManager, p->UpdateHighScoreData());
}

void GameFlowLinks::PersistGameLevel() {
    Report("Persistence.PersistsGameLevel");
    HR_LINK_CALL(PersistenceManager, p->PersistsGameLevel());
}

void GameFlowLinks::InvalidateSavedGame() {
    Report("Persistence.InvalidateSavedGame");
    HR_LINK_CALL(PersistenceManager, p->InvalidateSavedGame());
}

void GameFlowLinks::ShowLeaderBoard() {
    Report("LeaderBoards.ShowLeaderBoardUi");
    HR_LINK_CALL(LeaderBoards, p->ShowLeaderBoardUi());
}

void GameFlowLinks::BeginDailySession(const std::string& date) {
    Report("Daily.BeginSession");
    HR_LINK_CALL(DailyCity, p->BeginSession(date));
}

bool GameFlowLinks::IsReplayActive() {
    return ReplayPlayer::Instance && ReplayPlayer::Instance->IsActive();
}

void GameFlowLinks::ReplaySessionClosed() {
    HR_LINK_CALL(ReplayPlayer, p->OnSessionClosed());
}

bool GameFlowLinks::CountsForHighScore() {
    bool daily = GameState::Instance && GameState::Instance->Daily;
    // A game in which undo was used is marked: it sets no high score and reaches no leaderboard.
    bool undone = UndoManager::Instance && UndoManager::Instance->WasUsed();
    return !daily && !undone && !(ReplayPlayer::Instance && ReplayPlayer::Instance->IsWatching());
}

void GameFlowLinks::RecordFinishedGame() {
    Report("Records.RecordFinishedGame");
    if (IsReplayActive()) {
        HR_LINK_CALL(ReplayRecorder, p->OnGameOver());
        return;
    }
    int points = HighScoreManager::Instance ? HighScoreManager::Instance->GetCurrentPoints() : 0;
    HR_LINK_CALL(ReplayRecorder, p->OnGameOver());
    if (GameState::Instance && GameState::Instance->Daily) HR_LINK_CALL(DailyCity, p->OnFinished(points));
    HR_LINK_CALL(PlayStatistics, p->OnGameFinished(points));
}

std::string GameFlowLinks::GameCaption() {
    if (IsReplayActive()) return "WATCHING THE GAME";
    if (GameState::Instance && GameState::Instance->Daily && DailyCity::Instance)
        return "DAILY CITY " + DailyCity::Instance->Date();
    return {};
}

void GameFlowLinks::WatchLastGame() {
    Report("Replay.WatchLastGame");
    ReplayRecorder* recorder = ReplayRecorder::Instance;
    if (!recorder || !recorder->LastRecord() || !ReplayPlayer::Instance) {
        Debug::Log("Replay: no finished game to watch");
        return;
    }
    ReplayPlayer::Instance->Watch(*recorder->LastRecord());
}

std::string GameFlowLinks::ShareScoreCard() {
    Report("ScoreCard.Share");
    return ScoreCard::Instance ? ScoreCard::Instance->Share() : std::string();
}

void GameFlowLinks::ResetMusicTrackVolumes() {
    Report("Audio.ResetMusicTrackVolumes");
    HR_LINK_CALL(AudioSelector, p->ResetMusicTrackVolumes());
}

void GameFlowLinks::PlaySoundGuiTransition() {
    Report("Audio.PlaySoundGuiTransition");
    HR_LINK_CALL(AudioSelector, p->PlaySoundGuiTransition());
}

void GameFlowLinks::PlaySoundGuiMenu() {
    Report("Audio.PlaySoundGuiMenu");
    HR_LINK_CALL(AudioSelector, p->PlaySoundGuiMenu());
}

void GameFlowLinks::PlaySoundGameFail() {
    Report("Audio.PlaySoundGameFail");
    HR_LINK_CALL(AudioSelector, p->PlaySoundGameFail());
}

// Without an audio manager both options read as on, the default of a fresh install.
bool GameFlowLinks::IsSoundOn() {
    bool on = true;
    HR_LINK_CALL(AudioSelector, on = p->IsSoundOn());
    return on;
}

bool GameFlowLinks::IsMusicOn() {
    bool on = true;
    HR_LINK_CALL(AudioSelector, on = p->IsMusicOn());
    return on;
}

bool GameFlowLinks::ToggleSounds() {
    Report("Audio.ToggleSounds");
    bool on = IsSoundOn();
    HR_LINK_CALL(AudioSelector, on = p->ToggleSounds());
    return on;
}

bool GameFlowLinks::ToggleMusic() {
    Report("Audio.ToggleMusic");
    bool on = IsMusicOn();
    HR_LINK_CALL(AudioSelector, on = p->ToggleMusic());
    return on;
}

// Without a tutorial manager there is no tutorial to lead into.
bool GameFlowLinks::TutorialsOff() {
    bool off = true;
    HR_LINK_CALL(TutorialManager, off = p->noTutorials || p->completed != 0);
    return off;
}

void GameFlowLinks::StartTutorial() {
    Report("Tutorial.StartTutorial");
    HR_LINK_CALL(TutorialManager, p->StartTutorial());
}

void GameFlowLinks::OnTutorialTransitionDone() {
    Report("Tutorial.OnTransitionDone");
    HR_LINK_CALL(TutorialManager, p->OnTransitionDone());
}

float GameFlowLinks::HudDownShift() {
    float shift = 0.0f;
    HR_LINK_CALL(ScreenResolution, shift = static_cast<float>(p->GetHudDownShift()));
    return shift;
}

void GameFlowLinks::SetTrace(std::function<void(const std::string&)> trace) {
    Trace() = std::move(trace);
}

void GameFlowLinks::SetResetBoardOverride(
    std::function<void(OnClearBoardCallback, OnGrowDoneCallback)> reset) {
    ResetOverride() = std::move(reset);
}

void GameFlowLinks::ClearTestHooks() {
    Trace() = nullptr;
    ResetOverride() = nullptr;
}

}  // namespace hr
