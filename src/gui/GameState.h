// The kind of session running and whether play is paused: opens and closes game and tutorial sessions,
// resets the board before every game but the first, saves a running game when the app goes to the
// background or quits, and keeps the double-tap, rumble and focus-pause options.
#pragma once
#include <string>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"

namespace hr {

class GameState : public Component {
public:
    static GameState* Instance;

    bool deleteSettingsStore = false;
    hr::GameMode GameMode = hr::GameMode::Standard;
    bool Pause = false;
    bool hasFinishedInitialSetup = false;
    // The current or last standard session is a daily city (GameMode stays Standard).
    bool Daily = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

    void StartNewGame();
    // Today's daily city, or the one of `date` (a replay); always on a fresh board.
    void StartDailyGame(const std::string& date = "");
    void PrepareGameBoard();
    void OpenGameSession(bool delay);
    void ResetBoardOnly();
    void StartNextTutorialLevel();
    void OpenTutorialSession(bool delay);
    void CloseTutorialSession();
    void CloseGameSession();
    // Back on the title once a game is over or given up: a fresh board stands behind it, so the
    // title never shows a city that is gone. START then opens a game on that board.
    void ResetBoardForTitle();
    // A saved game stands on the board and START would carry it on.
    bool HasGameToContinue() const;
    // Over the HUD: "DAILY CITY 2026-12-24", "WATCHING THE GAME" or empty for a standard game.
    std::string Caption() const;
    void PauseGame() { Pause = true; }
    void UnPauseGame() { Pause = false; }

    bool IsDoubleTapInputOn() const { return _doubleTapInput; }
    bool ToggleDoubleTapInput();
    void SafeDoubleTapSettings();
    void RestoreDoubleTapSettings();

    // Rumble on merges and bombs, and the pause when the window loses the focus; both on by default.
    bool IsRumbleOn() const { return _rumble; }
    bool ToggleRumble();
    bool IsFocusPauseOn() const { return _focusPause; }
    bool ToggleFocusPause();
    // Asks the pads for a rumble unless the option is off.
    void Rumble(float strength, int milliseconds) const;
    // The undo option (off unless chosen) and the move preview (on unless switched off); neither
    // works in the daily city.
    bool IsUndoOptionOn() const { return _undoOption; }
    bool ToggleUndoOption();
    bool IsPreviewOptionOn() const { return _previewOption; }
    bool TogglePreviewOption();
    static constexpr const char* UndoKey = "UndoOn";
    static constexpr const char* PreviewKey = "PreviewOn";

    bool HasGameStateToPersist() const { return _hasGameStateToPersist; }
    bool NeedsBoardReset() const { return _needsBoardReset; }

    static constexpr const char* DoubleTapKey = "DoubleTapOn";
    static constexpr const char* RumbleKey = "RumbleOn";
    static constexpr const char* FocusPauseKey = "FocusPauseOn";

private:
    bool _hasGameStateToPersist = false;
    bool _doubleTapInput = false;
    bool _needsBoardReset = false;
    bool _rumble = true;
    bool _focusPause = true;
    bool _undoOption = false;
    bool _previewOption = true;
};

}  // namespace hr
