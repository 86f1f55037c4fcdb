// The saved running game: the board and production strings with the running points, written when the
// app is paused or quits during a game, read back by the production line and the scoring at start;
// and the strict check of preset texts that guards the saved texts and the preset files.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "records/ReplayRecorder.h"

namespace hr {

class BaseLogic;
class GroundField;

class PersistenceManager : public Component {
public:
    static PersistenceManager* Instance;

    bool validateResourceFiles = true;  // check the preset files when they are read
    bool removePersistence = false;     // saving switched off: no saved game is ever valid

    static constexpr const char* ValidKey = "ValidSafeGame";
    static constexpr const char* BoardKey = "GameBoard";
    static constexpr const char* ProductionKey = "Production";
    static constexpr const char* CurrentPointsKey = "CurrentPoints";
    static constexpr const char* IntervalPointsKey = "IntervalPoints";
    // A daily city keeps its own saved game under the same keys with this prefix, and its day.
    static constexpr const char* DailyKeyPrefix = "Daily";
    static constexpr const char* DailyDateKey = "DailyDate";
    // The store key of a saved-game value for the session kind that runs now.
    static std::string Key(const char* base);

    void Awake() override;
    void OnDestroy() override;

    // The board's fields in the grid manager's order.
    void SetGrounds(const std::vector<GroundField*>& grounds);
    const std::vector<Ref<GroundField>>& Grounds() const { return _grounds; }
    // Saves the running game, or drops the saved one when it cannot be saved. While a move still
    // resolves, the board as it was at rest before that move is saved.
    void PersistsGameLevel();
    // Called when a move is about to start, with the board at rest: what a save in mid-move writes,
    // kept only when it reads back.
    // That board is saved too (when it can be), so a game ended without a pause or a quit (a page
    // reloaded or closed, a killed process) comes back with at most its last move lost.
    void RememberBoardAtRest();
    void InvalidateSavedGame();

    bool HasValidSavedGame() const;
    std::string GetSavedGameBoardString() const;
    std::string GetSavedProductionString() const;
    int GetSavedCurrentPoints() const;
    int GetSavedIntervalPoints() const;

    // One preset line with its line feed: the brackets bottom first, then the field's row and column
    // (from 1) when a field is given. Throws when there is nothing to write.
    static std::string BuildingToString(const BaseLogic* buildingBase, const GroundField* groundField);
    // True when the text is a well-formed preset text; the first fault found is logged.
    static bool IsValidPresetsString(const std::string& presetsString);
    void SaveRunningGameState(const std::string& boardString, const std::string& productionString);
    // The text line by line, each as "l: " and the line.
    static void LogSaveString(const std::string& saveString);

    // The two save strings of the game as it stands; throw where the save must be dropped.
    std::string BuildBoardString() const;
    static std::string BuildProductionString();

private:
    struct Snapshot {
        std::string board, production;
        int currentPoints = 0, intervalPoints = 0;
        std::optional<ReplayRecorder::Continuation> continuation;
    };
    // The game as it stands, checked; none (with the rejected texts logged) when it cannot be saved.
    std::optional<Snapshot> TakeSnapshot() const;
    void Write(const Snapshot& snapshot);

    std::vector<Ref<GroundField>> _grounds;
    std::optional<Snapshot> _atRest;
};

}  // namespace hr
