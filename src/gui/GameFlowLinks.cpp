// Calls into other subsystems, each skipped while its manager is not in the scene.
#include "gui/GameFlowLinks.h"

#include "audio/AudioSelector.h"
#include "board/BoardGrowHandler.h"
#include "gui/GameState.h"
#include "gui/ScoreCard.h"
#include "input/CameraSettings.h"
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

// Forwards calls from the game flow to the managers, looking each one up at the moment of the call
// so that none is held across scenes. A missing manager turns an action into nothing and a query
// into a fixed default. Actions report a name to the trace before the lookup, so a test sees the
// call even with no manager there. The trace and the board's reset override live in function
// statics shared by the whole program, and stay set until ClearTestHooks.
std::function<void(const std::string&)>& Trace() {
    static std::function<void(const std::string&)> trace;
    return trace;
}
std::function<void(OnClearBoardCallback, OnGrowDoneCallback)>& ResetOverride() {
    static std::function<void(OnClearBoardCallback, OnGrowDoneCallback)> reset;
    return reset;
}
// The queries and ReplaySessionClosed do not come through here, so a trace does not hold them. The
// test matters because calling an empty std::function throws.
void Report(const std::string& call) {
    if (Trace()) Trace()(call);
}

// The registered manager of a kind, whether it offers Instance as a field, a function or `instance`.
template <class T>
T* InstanceOf() {
    // Settled at compile time. The call form is tried first, as it does not compile for a pointer
    // field; the field comes next. The last branch has no test, so a class offering none of the
    // three fails to compile here.
    if constexpr (requires { T::Instance(); })
        return T::Instance();
    else if constexpr (requires { T::Instance; })
        return T::Instance;
    else
        return T::instance;
}

}  // namespace

void GameFlowLinks::ResetBoard(OnClearBoardCallback onClearBoard, OnGrowDoneCallback onGrowDone,
                               bool samePieces) {
    Report("Board.ResetBoard");
    // The override takes the place of the board entirely: it gets both callbacks but not
    // samePieces, and a board in the scene is left alone.
    if (ResetOverride()) {
        ResetOverride()(std::move(onClearBoard), std::move(onGrowDone));
        return;
    }
    // With neither an override nor a board the callbacks are dropped, so whatever the caller put
    // in them, such as opening the session, does not happen.
    if (BoardGrowHandler* p = InstanceOf<BoardGrowHandler>())
        p->ResetBoard(onClearBoard, onGrowDone, samePieces);
}

bool GameFlowLinks::IsBoardAtRest() {
    BoardGrowHandler* p = InstanceOf<BoardGrowHandler>();
    // Being grown is not enough: a board in transition or still animating counts as busy. No board
    // counts as resting, or a routine waiting for rest would never end.
    return !p || (p->IsBoardGrown() && !p->IsBoardInTransition() && !p->IsAnimating());
}

bool GameFlowLinks::IsNewHighScore() {
    HighScoreManager* p = InstanceOf<HighScoreManager>();
    // A tie is no record: with a best of 500, 500 points give false and 501 give true.
    return p && p->GetCurrentPoints() > p->GetHighScore();
}

void GameFlowLinks::ShowProduction(bool delay) {
    Report(std::string("Production.Show ") + (delay ? "1" : "0"));
    if (BuildingGenerator* p = InstanceOf<BuildingGenerator>()) p->Show(delay);
}

void GameFlowLinks::HideProduction() {
    Report("Production.Hide");
    if (BuildingGenerator* p = InstanceOf<BuildingGenerator>()) p->Hide();
}

void GameFlowLinks::SelectTheme(ThemeName theme) {
    Report(std::string("Themes.SelectTheme ") + ToString(theme));
    if (ThemeSelector* p = InstanceOf<ThemeSelector>()) p->SelectTheme(theme);
}

void GameFlowLinks::ResetCurrentPoints() {
    Report("Score.ResetYourCurrentPoints");
    if (HighScoreManager* p = InstanceOf<HighScoreManager>()) p->ResetYourCurrentPoints();
}

void GameFlowLinks::UpdateHighScoreData() {
    Report("Score.UpdateHighScoreData");
    if (HighScoreManager* p = InstanceOf<HighScoreManager>()) p->UpdateHighScoreData();
}

void GameFlowLinks::PersistGameLevel() {
    Report("Persistence.PersistsGameLevel");
    if (PersistenceManager* p = InstanceOf<PersistenceManager>()) p->PersistsGameLevel();
}

void GameFlowLinks::InvalidateSavedGame() {
    Report("Persistence.InvalidateSavedGame");
    if (PersistenceManager* p = InstanceOf<PersistenceManager>()) p->InvalidateSavedGame();
}

void GameFlowLinks::ShowLeaderBoard() {
    Report("LeaderBoards.ShowLeaderBoardUi");
    if (LeaderBoards* p = InstanceOf<LeaderBoards>()) p->ShowLeaderBoardUi();
}

void GameFlowLinks::BeginDailySession(const std::string& date) {
    Report("Daily.BeginSession");
    if (DailyCity* p = InstanceOf<DailyCity>()) p->BeginSession(date);
}

bool GameFlowLinks::IsReplayActive() {
    return ReplayPlayer::Instance && ReplayPlayer::Instance->IsActive();
}

void GameFlowLinks::ReplaySessionClosed() {
    if (ReplayPlayer* p = InstanceOf<ReplayPlayer>()) p->OnSessionClosed();
}

bool GameFlowLinks::CountsForHighScore() {
    bool daily = GameState::Instance && GameState::Instance->Daily;
    // A game in which undo was used is marked: it sets no high score and reaches no leaderboard.
    bool undone = UndoManager::Instance && UndoManager::Instance->WasUsed();
    // Any one of the three rules the game out. A missing manager rules nothing out, so a scene
    // with none of them gives true.
    return !daily && !undone && !(ReplayPlayer::Instance && ReplayPlayer::Instance->IsWatching());
}

void GameFlowLinks::RecordFinishedGame() {
    Report("Records.RecordFinishedGame");
    // A game played back still tells the recorder it is over, but leaves out the daily result and
    // the statistics, so watching a game does not count as playing one.
    if (IsReplayActive()) {
        if (ReplayRecorder* p = InstanceOf<ReplayRecorder>()) p->OnGameOver();
        return;
    }
    // Read once before any manager is told, so the daily city and the statistics get the same
    // figure; 0 without a score manager.
    int points = HighScoreManager::Instance ? HighScoreManager::Instance->GetCurrentPoints() : 0;
    if (ReplayRecorder* p = InstanceOf<ReplayRecorder>()) p->OnGameOver();
    // A daily game goes to the statistics below as well, not to the daily city alone.
    if (GameState::Instance && GameState::Instance->Daily)
        if (DailyCity* p = InstanceOf<DailyCity>()) p->OnFinished(points);
    if (PlayStatistics* p = InstanceOf<PlayStatistics>()) p->OnGameFinished(points);
}

std::string GameFlowLinks::GameCaption() {
    // Tested before the daily city, so a daily game being watched shows the watching caption and
    // not its date.
    if (IsReplayActive()) return "WATCHING THE GAME";
    if (GameState::Instance && GameState::Instance->Daily && DailyCity::Instance)
        return "DAILY CITY " + DailyCity::Instance->Date();
    return {};
}

void GameFlowLinks::WatchLastGame() {
    Report("Replay.WatchLastGame");
    ReplayRecorder* recorder = ReplayRecorder::Instance;
    // The order matters: the recorder is checked before its record is asked for, and the record
    // before it is dereferenced below.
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
    if (AudioSelector* p = InstanceOf<AudioSelector>()) p->ResetMusicTrackVolumes();
}

void GameFlowLinks::PlaySoundGuiTransition() {
    Report("Audio.PlaySoundGuiTransition");
    if (AudioSelector* p = InstanceOf<AudioSelector>()) p->PlaySoundGuiTransition();
}

void GameFlowLinks::PlaySoundGuiMenu() {
    Report("Audio.PlaySoundGuiMenu");
    if (AudioSelector* p = InstanceOf<AudioSelector>()) p->PlaySoundGuiMenu();
}

void GameFlowLinks::PlaySoundGameFail() {
    Report("Audio.PlaySoundGameFail");
    if (AudioSelector* p = InstanceOf<AudioSelector>()) p->PlaySoundGameFail();
}

// Without an audio manager both options read as on, the default of a fresh install.
bool GameFlowLinks::IsSoundOn() {
    bool on = true;
    // The manager's own answer replaces the default only when there is a manager.
    if (AudioSelector* p = InstanceOf<AudioSelector>()) on = p->IsSoundOn();
    return on;
}

bool GameFlowLinks::IsMusicOn() {
    bool on = true;
    if (AudioSelector* p = InstanceOf<AudioSelector>()) on = p->IsMusicOn();
    return on;
}

bool GameFlowLinks::ToggleSounds() {
    Report("Audio.ToggleSounds");
    // Gives the return value when there is no manager: nothing can be switched then, and the
    // result stays true. With a manager, its answer after the switch is returned instead.
    bool on = IsSoundOn();
    if (AudioSelector* p = InstanceOf<AudioSelector>()) on = p->ToggleSounds();
    return on;
}

bool GameFlowLinks::ToggleMusic() {
    Report("Audio.ToggleMusic");
    bool on = IsMusicOn();
    if (AudioSelector* p = InstanceOf<AudioSelector>()) on = p->ToggleMusic();
    return on;
}

// Without a tutorial manager there is no tutorial to lead into.
bool GameFlowLinks::TutorialsOff() {
    bool off = true;
    // Either reason is enough, and any value of completed other than 0 counts as done.
    if (TutorialManager* p = InstanceOf<TutorialManager>()) off = p->noTutorials || p->completed != 0;
    return off;
}

void GameFlowLinks::StartTutorial() {
    Report("Tutorial.StartTutorial");
    if (TutorialManager* p = InstanceOf<TutorialManager>()) p->StartTutorial();
}

void GameFlowLinks::OnTutorialTransitionDone() {
    Report("Tutorial.OnTransitionDone");
    if (TutorialManager* p = InstanceOf<TutorialManager>()) p->OnTransitionDone();
}

void GameFlowLinks::ResetCameraView() {
    Report("Camera.ResetView");
    if (CameraSettings* p = InstanceOf<CameraSettings>()) p->ResetView();
}

float GameFlowLinks::HudDownShift() {
    // Stays 0 without a ScreenResolution, which leaves the HUD where it is.
    float shift = 0.0f;
    if (ScreenResolution* p = InstanceOf<ScreenResolution>())
        shift = static_cast<float>(p->GetHudDownShift());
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
    // Both hooks outlive the scene that set them, so one left in place would go on acting in the
    // next test.
    Trace() = nullptr;
    ResetOverride() = nullptr;
}

}  // namespace hr
