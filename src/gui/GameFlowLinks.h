// Every call the game flow and screens make into other subsystems, in one place. Each goes through
// the other manager's Instance and is skipped while that manager is not in the scene, so test scenes
// can hold only the game flow. A trace hook lets tests see the calls in order.
#pragma once
#include <functional>
#include <string>

#include "buildings/SharedTypes.h"

namespace hr {

class GameFlowLinks {
public:
    // Board (BoardGrowHandler).
    // samePieces: the rebuilt board and line are the ones it replaces (the title's theme preview).
    static void ResetBoard(OnClearBoardCallback onClearBoard, OnGrowDoneCallback onGrowDone,
                           bool samePieces = false);
    // Grown and still; true without a board.
    static bool IsBoardAtRest();
    // Production line (BuildingGenerator, ThemeSelector).
    static void ShowProduction(bool delay);
    static void HideProduction();
    static void SelectTheme(ThemeName theme);
    // Scoring and records (HighScoreManager, PersistenceManager, LeaderBoards).
    static void ResetCurrentPoints();
    static void UpdateHighScoreData();
    // The running score beats the stored best (checked before UpdateHighScoreData stores it).
    static bool IsNewHighScore();
    static void PersistGameLevel();
    static void InvalidateSavedGame();
    static void ShowLeaderBoard();
    // Daily city, replays and statistics (DailyCity, ReplayRecorder, ReplayPlayer, PlayStatistics).
    static void BeginDailySession(const std::string& date);
    static bool IsReplayActive();
    static void ReplaySessionClosed();
    // Whether the game that just ended may set the high score and reach the leaderboard.
    static bool CountsForHighScore();
    // Game over: the replay file, the day's best and the statistics.
    static void RecordFinishedGame();
    static void WatchLastGame();
    // "DAILY CITY 2026-12-24", "WATCHING THE GAME" or empty for a standard game.
    static std::string GameCaption();
    // SHARE: the score card; returns what to tell the player.
    static std::string ShareScoreCard();
    // Audio (AudioSelector).
    static void ResetMusicTrackVolumes();
    static void PlaySoundGuiTransition();
    static void PlaySoundGuiMenu();
    static void PlaySoundGameFail();
    static bool IsSoundOn();
    static bool IsMusicOn();
    static bool ToggleSounds();
    static bool ToggleMusic();
    // Tutorial (TutorialManager).
    static bool TutorialsOff();  // switched off or completed: the start button opens a game
    static void StartTutorial();
    static void OnTutorialTransitionDone();
    // Camera (CameraSettings): back to the start view.
    static void ResetCameraView();
    // Screen fitting (ScreenResolution): how far the HUD moves down below a cut-out.
    static float HudDownShift();

    // Tests: every call above is reported by name before it runs ("Production.Show 1").
    static void SetTrace(std::function<void(const std::string&)> trace);
    // Tests: replaces the board's reset, so a scene without a board can still run its callbacks.
    static void SetResetBoardOverride(std::function<void(OnClearBoardCallback, OnGrowDoneCallback)> reset);
    static void ClearTestHooks();
};

}  // namespace hr
