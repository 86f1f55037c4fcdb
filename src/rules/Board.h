// The rules of a move as plain data: the 25 fields and their buildings, the brackets with their solver
// state (requests, merge modes, just placed / fallen / grown), the whole solve in rounds, the points
// and the smart-bomb grant. Nothing here knows the scene; the scene plays a move's rounds back.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Enums.h"
#include "rules/Preset.h"

namespace hr::rules {

inline constexpr int kRows = 5;
inline constexpr int kColumns = 5;
inline constexpr int kFields = kRows * kColumns;

// Field index 0 to 24 (row * 5 + column); the field's id on the board is index + 1.
inline constexpr int FieldIndex(int row, int column) {
    return row * kColumns + column;
}

struct Settings {
    hr::HeightPriorityMode heightPriorityMode = hr::HeightPriorityMode::ServerHigherBuildingOnly;
    SmartBombMode smartBombMode = SmartBombMode::PointThresh;
    int smartBombAtHeight = 5;
    int smartBombAtPoints = 750;
    HeightPointMode heightPointMode = HeightPointMode::List;
    std::vector<int> heightPoints;  // List mode, indexed by height; entry 0 unused
    // The active theme's window rule.
    int windowsStartAtFloor = 3;
    hr::WindowMode windowMode = hr::WindowMode::CountInHouse;
    bool noWindowsInMulticolor = true;
    bool joinedBounceAbove = true;
    bool joinedBounceBelow = true;
    // Production line.
    bool cyclePresets = true;
    bool randomizePresets = true;
    int socketCount = 3;

    int HeightPoints(int height) const;
    BlockType FloorBlockType(int bracketFloor, int baseFloor, bool isMulticolor) const;
};

// A merge request, owned by the bracket that issues it and reused every round.
struct Request {
    int priority = 0;
    bool valid = false;
    bool wasJustPlaced = false;
    bool didJustFall = false;
    bool didJustGrow = false;
    int superCharge = 0;
    int id = 0;
    int row = 0;
    int column = 0;
};

struct Bracket {
    BlockColor color = BlockColor::None;
    int count = 0;   // floors as the solver sees them
    int blocks = 0;  // block objects: a bracket merging away keeps its blocks until it is removed
    int floorBase = 0;
    int floorTop = 0;
    bool windowed = false;
    bool pulled = false;
    int field = -1;
    int below = -1;  // bracket ids, -1 for none
    int above = -1;
    // Solver client.
    bool joinedBounceAbove = true;
    bool joinedBounceBelow = true;
    bool wasJustPlaced = false;
    bool didJustFall = false;
    bool splitMerge = false;
    BracketAnimMode mergeMode = BracketAnimMode::SimplePlacement;
    int gained = 0;
    Request issued;
    int held = -1;  // the bracket whose request this one accepted
    std::array<int, 4> matching{};
    int matchingCount = 0;
    bool live = false;
    std::uint64_t registration = 0;  // registration order
    std::uint64_t evaluated = 0;     // the merge pass that last evaluated it
};

struct Building {
    bool present = false;
    std::vector<int> brackets;  // bracket ids, bottom first
    int cachedHeight = 0;
    int growCounts = 0;
    std::array<int, 4> points{};
    bool didJustGrow = false;
};

// What one round of a solve did, in the order the scene's passes do it.
struct BracketEvent {
    int bracket = -1;  // id, valid until the end of the move
    int field = -1;
    int level = 0;  // index in its building, bottom 0, at the time of the event
    BracketAnimMode mode = BracketAnimMode::None;
    int target = -1;  // the puller of a bracket merging into a neighbour
    int gained = 0;
    int floorBase = 0;  // after the merge pass
    int floorTop = 0;
};
struct GrowEvent {
    int bracket = -1;
    int field = -1;
    int floor = 0;   // floor of the new block in its building
    int height = 0;  // the building height it counts at
    int points = 0;
};
struct PointsEvent {
    int field = -1;
    int blocks = 0;
    std::array<int, 4> scores{};
    int bonus = 1;
    int sum = 0;
};

struct Round {
    bool first = false;
    std::vector<BracketEvent> placements;  // first round only
    std::vector<BracketEvent> merges;      // every started merge, registration order
    std::vector<GrowEvent> grown;
    std::vector<int> windowed;       // brackets that turned windowed
    std::vector<int> removed;        // brackets that merged away, in removal order
    std::vector<int> fallen;         // brackets flagged as just fallen
    std::vector<int> buildingsGone;  // fields left empty by a merge
    std::vector<PointsEvent> points;
    bool bombGranted = false;
    void Clear();
};

struct MoveResult {
    bool valid = false;
    bool bombUsed = false;  // the front piece was a bomb
    int bombedField = -1;   // the bombed building's field, -1 when the bomb was thrown away
    int placedField = -1;
    int roundCount = 0;
    std::vector<Round> rounds;  // the first roundCount entries; kept for their capacity
    int pointsGained = 0;
    bool merged = false;
    bool gameOver = false;
    void Clear();
    Round& NewRound();
    // Rounds made ahead, each with room for a crowded board's events, so the moves allocate nothing.
    void Reserve(int roundTotal);
};

class Board {
public:
    Board();

    void Configure(const Settings& settings) { _settings = settings; }
    void SetHeightPriorityMode(hr::HeightPriorityMode mode) { _settings.heightPriorityMode = mode; }
    const Settings& GetSettings() const { return _settings; }
    void Clear();

    bool HasBuilding(int field) const { return _buildings[static_cast<size_t>(field)].present; }
    bool IsFull() const;
    const Building& GetBuilding(int field) const { return _buildings[static_cast<size_t>(field)]; }
    const Bracket& GetBracket(int id) const { return _pool[static_cast<size_t>(id)]; }
    const std::vector<int>& Registered() const { return _registered; }
    int BuildingHeight(int field) const;  // live height: brackets not pulled
    int TallestField() const;             // -1 on an empty board; ties: the lowest field

    // A building of brackets (bottom first) on an empty field; a preset one is not just placed.
    void PlaceBuilding(int field, const std::vector<PresetBracket>& brackets, bool wasPreset);
    // One bracket on top of the field's building (a new building on an empty field), as the scene
    // registers a placed building's brackets bottom first; returns its id.
    int AddBracket(int field, const PresetBracket& piece, bool wasPreset, bool joinedBounceAbove,
                   bool joinedBounceBelow);
    // What earlier moves left on a bracket of a board rebuilt from elsewhere (the scene): the flags
    // the next solve reads.
    void CarryOver(int id, bool wasJustPlaced, bool didJustFall, bool didJustGrow, bool joinedBounceAbove,
                   bool joinedBounceBelow);
    // Removes a whole building without solving.
    void Bomb(int field);
    // The block-type update of every bracket (windows), as after the board has grown.
    void AdjustBlockVisuals(Round* round);
    // Runs rounds of passes until no request stands; fills `out` from its current state.
    void Solve(MoveResult& out);

    int CurrentPoints() const { return _currentPoints; }
    int IntervalPoints() const { return _intervalPoints; }
    void SetPoints(int current, int interval);
    bool BombPending() const { return _bombPending; }
    void ClearBombPending() { _bombPending = false; }
    bool IsSolving() const { return _solving; }
    bool IsGameOver() const { return _gameOver; }

    // The building on a field in the saved board format ("AAA,C,3,2;"), empty without one.
    std::string BuildingLine(int field) const;
    // Every building's line, fields in id order: the saved board string's lines.
    std::vector<std::string> Lines() const;

private:
    int NewBracket();
    void Unregister(int id);
    bool IsMulticolor(int field) const;
    bool FloorsTouch(const Bracket& own, const Bracket& other) const;
    int LevelOf(int id) const;
    // A field taken by a building with no brackets yet.
    void ClaimField(int field);
    void UpdateFloorHeights(int baseId);

    bool IssueRequests();
    void FindMatchingNeighbourBrackets(int id);
    void SortClients();
    void IssueRequest(int id);
    bool ReceiveRequest(int receiver, int issuer);
    void PlacementPass(Round& round);
    int MergePass(Round& round, bool anyValid);
    void FinalizePass(Round& round, bool merged);
    void BookGrowth(int id, int gained, Round& round);
    void CountPoints(Round& round);
    bool CheckSmartBombCondition();
    void RemoveBracket(int id, Round& round);

    Settings _settings;
    std::vector<Bracket> _pool;
    std::vector<int> _free;
    std::vector<int> _registered;
    std::vector<int> _matched;     // registered clients with a match, registration order
    std::vector<int> _justPlaced;  // brackets placed by the player since the last finalize pass
    std::vector<int> _flagged;     // moved, grown or fallen since the last merge pass
    std::vector<int> _movers;      // this round's merging and bouncing brackets, registration order
    std::vector<int> _pointFields;
    std::uint64_t _evaluation = 0;
    std::uint64_t _nextRegistration = 0;
    std::array<std::vector<int>, 4> _sorted;
    std::array<std::array<int, 4>, kFields> _firstOfColor{};
    // Fields whose stacks changed since the last match search and since the last block-type update.
    std::uint32_t _changedFields = (1u << kFields) - 1;
    std::uint32_t _visualFields = (1u << kFields) - 1;
    std::uint32_t _countedFields = 0;  // fields whose counts changed in this round's merge pass
    std::vector<int> _mergedAway;
    std::array<Building, kFields> _buildings;
    int _currentPoints = 0;
    int _intervalPoints = 0;
    bool _bombPending = false;
    bool _solving = false;
    bool _gameOver = false;
};

}  // namespace hr::rules
