// A whole game on the rules alone: the board, the production line with its presets, random pieces and
// granted bombs, and the moves a player makes. Draws come from one random source in the same order as
// the scene's production line takes them.
#pragma once
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/Preset.h"
#include "rules/Production.h"
#include "rules/Random.h"

namespace hr::rules {

class Game {
public:
    Game();  // draws from a source of its own
    explicit Game(RandomSource& random);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Configure(const Settings& settings);
    const Settings& GetSettings() const { return _board.GetSettings(); }

    // A standard game as the production line sets it up: the leading placed lines of the presets (or
    // a saved board and line with their points), the presets shuffled, the sockets filled.
    void NewGame(const std::vector<PresetLine>& presets);
    void RestoreGame(const std::vector<PresetLine>& presets, const std::vector<PresetLine>& savedBoard,
                     const std::vector<PresetLine>& savedLine, int currentPoints, int intervalPoints);

    // Places the front building on an empty field and solves. Invalid (nothing changes) when the field
    // is taken, the front piece is a bomb, or the game is over.
    const MoveResult& Place(int field);
    // Uses the front bomb: on a building it removes the building, on an empty field it is thrown away.
    const MoveResult& UseBomb(int field);
    // What Place would do to the board, changing nothing and drawing nothing.
    const MoveResult& Preview(int field);

    const Board& GetBoard() const { return _board; }
    bool IsGameOver() const { return _board.IsGameOver(); }
    bool FrontIsBomb() const { return !_line.empty() && _line.front().bomb; }
    const std::vector<Piece>& Line() const { return _line; }
    int PresetCursor() const { return _presetCursor; }
    RandomSource& Random() { return *_random; }

    // The state block's sections.
    std::vector<std::string> BoardLines() const;
    std::vector<std::string> ProductionLines() const;
    static std::string PieceLine(const Piece& piece);

private:
    void Setup(const std::vector<PresetLine>& presets, const std::vector<PresetLine>* savedBoard,
               const std::vector<PresetLine>* savedLine);
    void PlacePreset(const PresetLine& preset);
    void MakePresetItem(const PresetLine& preset, Piece& out);
    void MakeRandomBuilding(int minBrackets, int maxBrackets, int minBlocks, int maxBlocks, Piece& out);
    void MakeNextBuilding(Piece& out);
    void ShufflePresets();
    void Take();  // the front piece into _taken; the line shifts and a new back piece is made

    RandomSource _ownRandom;
    RandomSource* _random;
    Board _board;
    Board _scratch;
    std::vector<PresetLine> _presets;
    std::vector<int> _order;  // the production order of the presets
    std::vector<int> _shuffled;
    int _presetCursor = 0;
    std::vector<Piece> _line;
    Piece _taken;
    MoveResult _result;
    MoveResult _preview;
};

}  // namespace hr::rules
