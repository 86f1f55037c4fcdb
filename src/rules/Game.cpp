// The production line of the rules and the player's moves.
#include "rules/Game.h"

#include <algorithm>

namespace hr::rules {

namespace {
// Takes zero-based positions; preset lines count from 1, so callers subtract 1 first.
bool IsOnBoard(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}
}  // namespace

Game::Game() : _random(&_ownRandom) {
    _line.reserve(8);
    _taken.brackets.reserve(8);
    Configure(Settings{});
}

// Only the pointer is kept, so `random` must outlive the game. The delegated constructor draws no
// numbers, so the switch comes before the first draw.
Game::Game(RandomSource& random) : Game() {
    _random = &random;
}

// A negative socket count gives an empty line. Sockets added here hold blank pieces until Setup
// fills them.
void Game::Configure(const Settings& settings) {
    _board.Configure(settings);
    _line.resize(static_cast<size_t>(std::max(settings.socketCount, 0)));
    for (Piece& piece : _line) piece.brackets.reserve(8);
}

void Game::NewGame(const std::vector<PresetLine>& presets) {
    Setup(presets, nullptr, nullptr);
}

void Game::RestoreGame(const std::vector<PresetLine>& presets, const std::vector<PresetLine>& savedBoard,
                       const std::vector<PresetLine>& savedLine, int currentPoints, int intervalPoints) {
    Setup(presets, &savedBoard, &savedLine);
    _board.SetPoints(currentPoints, intervalPoints);
}

// Splits the presets into the opening board and the sequence that feeds the line, then fills board
// and sockets. On a restore the opening lines are still taken out of the sequence, but the saved
// buildings are placed instead of them.
void Game::Setup(const std::vector<PresetLine>& presets, const std::vector<PresetLine>* savedBoard,
                 const std::vector<PresetLine>* savedLine) {
    const bool restore = savedBoard && savedLine;
    _board.Clear();
    _presetCursor = 0;
    // The leading placed lines are the opening board; a bomb or a line naming no field joins the
    // sequence instead, as the scene's production line does.
    size_t first = 0;
    size_t displaced = 0;
    // Stops at the first line without `doPlace`; later lines stay in the sequence even if they
    // have it set.
    for (; first < presets.size() && presets[first].doPlace; ++first) {
        const PresetLine& preset = presets[first];
        if (!IsOnBoard(preset.gridX - 1, preset.gridY - 1) || preset.isSmartBomb)
            ++displaced;
        else if (!restore)
            PlacePreset(preset);
    }
    // Assigned in place, so a new game reuses the lines' storage.
    _presets.resize(displaced + presets.size() - first);
    // Displaced lines go to the front of the sequence. With five presets, three of them leading
    // placed lines and one of those a bomb, the size is 1 + 5 - 3 = 3: the bomb, then the last
    // two.
    size_t at = 0;
    for (size_t i = 0; i < first; ++i) {
        const PresetLine& preset = presets[i];
        if (!IsOnBoard(preset.gridX - 1, preset.gridY - 1) || preset.isSmartBomb) {
            _presets[at] = preset;
            _presets[at++].doPlace = false;
        }
    }
    for (size_t i = first; i < presets.size(); ++i) _presets[at++] = presets[i];
    _order.resize(_presets.size());
    for (size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<int>(i);
    if (restore)
        for (const PresetLine& preset : *savedBoard)
            if (preset.doPlace && !preset.isSmartBomb && IsOnBoard(preset.gridX - 1, preset.gridY - 1))
                PlacePreset(preset);
    // Must come before the sockets are filled, because MakeNextBuilding reads the sequence through
    // `_order`.
    if (_board.GetSettings().randomizePresets) ShufflePresets();
    for (size_t i = 0; i < _line.size(); ++i) {
        // Saved sockets do not advance the preset cursor. If fewer pieces were saved than there
        // are sockets, the rest come from the start of the sequence; surplus saved pieces are
        // ignored.
        if (restore && i < savedLine->size())
            MakePresetItem((*savedLine)[i], _line[i]);
        else
            MakeNextBuilding(_line[i]);
    }
    // The board has grown: every block shows its type.
    _board.AdjustBlockVisuals(nullptr);
}

// Borrows `_taken` as a work buffer and overwrites the piece in it.
void Game::PlacePreset(const PresetLine& preset) {
    MakePresetItem(preset, _taken);
    _board.PlaceBuilding(FieldIndex(preset.gridX - 1, preset.gridY - 1), _taken.brackets, true);
}

void Game::MakePresetItem(const PresetLine& preset, Piece& out) {
    MakePresetPiece(preset, *_random, out);
}

void Game::MakeRandomBuilding(int minBrackets, int maxBrackets, int minBlocks, int maxBlocks, Piece& out) {
    MakeRandomPiece(minBrackets, maxBrackets, minBlocks, maxBlocks, *_random, out);
}

// Wraps as soon as the last line is handed out, so a reshuffle is already done when the next piece
// is asked for. Without cycling the cursor stays at the end and random pieces follow; an empty
// sequence gives random pieces from the start.
void Game::MakeNextBuilding(Piece& out) {
    if (_presetCursor < static_cast<int>(_presets.size())) {
        MakePresetItem(_presets[static_cast<size_t>(_order[static_cast<size_t>(_presetCursor)])], out);
        ++_presetCursor;
        if (_presetCursor >= static_cast<int>(_presets.size()) && _board.GetSettings().cyclePresets) {
            _presetCursor = 0;
            if (_board.GetSettings().randomizePresets) ShufflePresets();
        }
        return;
    }
    MakeRandomBuilding(1, 3, 1, 2, out);
}

void Game::ShufflePresets() {
    // The lines stay where they are; their order is a list of indices.
    ShuffleOrder(_order, _shuffled, *_random);
}

void Game::Take() {
    if (_line.empty()) {
        if (_board.BombPending()) {
            _board.ClearBombPending();
            _taken.bomb = true;
            _taken.brackets.clear();
        } else {
            MakeNextBuilding(_taken);
        }
        return;
    }
    // Swapping moves pieces without copying their brackets. With sockets A, B, C and old piece T,
    // this leaves T, B, C, and the loop below turns that into B, C, T; T is then overwritten as
    // the new back piece.
    std::swap(_taken, _line.front());
    for (size_t i = 0; i + 1 < _line.size(); ++i) std::swap(_line[i], _line[i + 1]);
    Piece& back = _line.back();
    // The bomb takes the new piece's place, so the preset cursor does not move and no sequence
    // line is lost.
    if (_board.BombPending()) {
        _board.ClearBombPending();
        back.bomb = true;
        back.brackets.clear();
    } else {
        MakeNextBuilding(back);
    }
}

// The range check must come before HasBuilding, which indexes the fields unchecked. The returned
// reference points to `_result`, which the next Place or UseBomb overwrites.
const MoveResult& Game::Place(int field) {
    _result.Clear();
    if (field < 0 || field >= kFields || _board.IsSolving() || _board.HasBuilding(field) || FrontIsBomb())
        return _result;
    // The line moves up before the solve, so a bomb left pending by this solve enters the line
    // only on the next Take.
    Take();
    if (_taken.bomb) return _result;  // only without sockets: a granted bomb came straight out
    _result.valid = true;
    _result.placedField = field;
    _board.PlaceBuilding(field, _taken.brackets, false);
    _board.Solve(_result);
    return _result;
}

// An empty field still makes a valid move that spends the bomb. No solve runs after the building
// is removed.
const MoveResult& Game::UseBomb(int field) {
    _result.Clear();
    if (field < 0 || field >= kFields || _board.IsSolving() || !FrontIsBomb()) return _result;
    _result.valid = true;
    _result.bombUsed = true;
    if (_board.HasBuilding(field)) {
        _result.bombedField = field;
        _board.Bomb(field);
    }
    Take();
    return _result;
}

// Solves on a copy of the board and reads the front piece without taking it, so board, line and
// random source stay as they are. Without sockets there is no front piece to try, and the result
// stays cleared.
const MoveResult& Game::Preview(int field) {
    _preview.Clear();
    if (field < 0 || field >= kFields || _board.IsSolving() || _board.HasBuilding(field) || FrontIsBomb() ||
        _line.empty())
        return _preview;
    _scratch = _board;
    _preview.valid = true;
    _preview.placedField = field;
    _scratch.PlaceBuilding(field, _line.front().brackets, false);
    _scratch.Solve(_preview);
    return _preview;
}

std::vector<std::string> Game::BoardLines() const {
    return _board.Lines();
}

// A piece without brackets gives just ";".
std::string Game::PieceLine(const Piece& piece) {
    if (piece.bomb) return "X;";
    std::string line;
    for (const PresetBracket& bracket : piece.brackets) {
        if (!line.empty()) line += ",";
        line += BracketText(bracket.color, bracket.blockCount);
    }
    return line + ";";
}

// Front socket first, the order in which Setup reads a saved line back.
std::vector<std::string> Game::ProductionLines() const {
    std::vector<std::string> lines;
    for (const Piece& piece : _line) lines.push_back(PieceLine(piece));
    return lines;
}

}  // namespace hr::rules
