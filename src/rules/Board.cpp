// The solve: match finding, the pull-request table, merge modes and bounces, floors, growth and
// points, removal of merged-away brackets and the smart-bomb grant, round after round.
#include "rules/Board.h"

#include <algorithm>

#include "rules/Decisions.h"

namespace hr::rules {

namespace {
constexpr int kCapacity = 160;  // brackets: a full board of tall stacks and then some

// Neighbour slots in the order the solver walks them: row - 1, row + 1, column - 1, column + 1.
constexpr std::array<std::array<int, 4>, kFields> MakeNeighbours() {
    std::array<std::array<int, 4>, kFields> table{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto& slots = table[static_cast<size_t>(FieldIndex(r, c))];
            slots[0] = r > 0 ? FieldIndex(r - 1, c) : -1;
            slots[1] = r + 1 < kRows ? FieldIndex(r + 1, c) : -1;
            slots[2] = c > 0 ? FieldIndex(r, c - 1) : -1;
            slots[3] = c + 1 < kColumns ? FieldIndex(r, c + 1) : -1;
        }
    return table;
}
constexpr auto kNeighbours = MakeNeighbours();

// Each field with its neighbours, as a bit mask of fields.
constexpr std::array<std::uint32_t, kFields> MakeAround() {
    std::array<std::uint32_t, kFields> masks{};
    for (int f = 0; f < kFields; ++f) {
        masks[static_cast<size_t>(f)] = 1u << f;
        for (int slot : kNeighbours[static_cast<size_t>(f)])
            if (slot >= 0) masks[static_cast<size_t>(f)] |= 1u << slot;
    }
    return masks;
}
constexpr auto kAround = MakeAround();
constexpr std::uint32_t kAllFields = (1u << kFields) - 1;

int ColorList(BlockColor color) {
    switch (color) {
        case BlockColor::R:
            return 0;
        case BlockColor::B:
            return 1;
        case BlockColor::G:
            return 2;
        case BlockColor::Y:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

int Settings::HeightPoints(int height) const {
    return rules::HeightPoints(heightPointMode, heightPoints, height);
}

BlockType Settings::FloorBlockType(int bracketFloor, int baseFloor, bool isMulticolor) const {
    return rules::FloorBlockType(windowsStartAtFloor, windowMode, noWindowsInMulticolor, bracketFloor,
                                 baseFloor, isMulticolor);
}

void Round::Clear() {
    first = false;
    placements.clear();
    merges.clear();
    grown.clear();
    windowed.clear();
    removed.clear();
    fallen.clear();
    buildingsGone.clear();
    points.clear();
    bombGranted = false;
}

void MoveResult::Clear() {
    valid = false;
    bombUsed = false;
    bombedField = -1;
    placedField = -1;
    roundCount = 0;
    pointsGained = 0;
    merged = false;
    gameOver = false;
}

void MoveResult::Reserve(int roundTotal) {
    while (static_cast<int>(rounds.size()) < roundTotal) {
        Round& round = rounds.emplace_back();
        round.placements.reserve(8);
        round.merges.reserve(32);
        round.grown.reserve(16);
        round.windowed.reserve(16);
        round.removed.reserve(16);
        round.fallen.reserve(16);
        round.buildingsGone.reserve(8);
        round.points.reserve(8);
    }
}

Round& MoveResult::NewRound() {
    if (roundCount == static_cast<int>(rounds.size())) Reserve(roundCount + 1);
    Round& round = rounds[static_cast<size_t>(roundCount++)];
    round.Clear();
    return round;
}

Board::Board() {
    _pool.reserve(kCapacity);
    _free.reserve(kCapacity);
    _registered.reserve(kCapacity);
    _matched.reserve(kCapacity);
    _justPlaced.reserve(kCapacity);
    _flagged.reserve(kCapacity);
    _movers.reserve(kCapacity);
    _pointFields.reserve(kFields);
    _mergedAway.reserve(kCapacity);
    for (auto& list : _sorted) list.reserve(kCapacity);
    for (Building& building : _buildings) building.brackets.reserve(8);
}

void Board::Clear() {
    _pool.clear();
    _free.clear();
    _registered.clear();
    _matched.clear();
    _justPlaced.clear();
    _flagged.clear();
    _movers.clear();
    _nextRegistration = 0;
    for (auto& list : _sorted) list.clear();
    for (Building& building : _buildings) {
        building.present = false;
        building.brackets.clear();
        building.cachedHeight = building.growCounts = 0;
        building.points = {};
        building.didJustGrow = false;
    }
    _currentPoints = _intervalPoints = 0;
    _bombPending = _solving = _gameOver = false;
    _changedFields = _visualFields = kAllFields;
    _countedFields = 0;
}

void Board::SetPoints(int current, int interval) {
    _currentPoints = current;
    _intervalPoints = interval;
}

bool Board::IsFull() const {
    for (const Building& building : _buildings)
        if (!building.present) return false;
    return true;
}

int Board::BuildingHeight(int field) const {
    int height = 0;
    for (int id : _buildings[static_cast<size_t>(field)].brackets)
        if (!_pool[static_cast<size_t>(id)].pulled) height += _pool[static_cast<size_t>(id)].count;
    return height;
}

int Board::TallestField() const {
    int best = -1, bestHeight = -1;
    for (int f = 0; f < kFields; ++f) {
        if (!HasBuilding(f)) continue;
        int height = BuildingHeight(f);
        if (height > bestHeight) {
            best = f;
            bestHeight = height;
        }
    }
    return best;
}

int Board::NewBracket() {
    int id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
        _pool[static_cast<size_t>(id)] = Bracket{};
    } else {
        id = static_cast<int>(_pool.size());
        _pool.emplace_back();
    }
    _pool[static_cast<size_t>(id)].live = true;
    return id;
}

void Board::Unregister(int id) {
    auto it = std::find(_registered.begin(), _registered.end(), id);
    if (it != _registered.end()) _registered.erase(it);
}

bool Board::IsMulticolor(int field) const {
    int standing = 0;
    for (int id : _buildings[static_cast<size_t>(field)].brackets)
        if (!_pool[static_cast<size_t>(id)].pulled) ++standing;
    return standing > 1;
}

bool Board::FloorsTouch(const Bracket& own, const Bracket& other) const {
    return rules::FloorsTouch(own.count, own.floorBase, own.floorTop, other.count, other.floorBase,
                              other.floorTop);
}

int Board::LevelOf(int id) const {
    const Bracket& b = _pool[static_cast<size_t>(id)];
    const std::vector<int>& list = _buildings[static_cast<size_t>(b.field)].brackets;
    return static_cast<int>(std::find(list.begin(), list.end(), id) - list.begin());
}

void Board::UpdateFloorHeights(int baseId) {
    for (int id = baseId; id >= 0; id = _pool[static_cast<size_t>(id)].above) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        const int belowTop = b.below >= 0 ? _pool[static_cast<size_t>(b.below)].floorTop : 0;
        FloorRange(b.blocks > 0, b.count, b.below >= 0, belowTop, b.floorBase, b.floorTop);
    }
}

void Board::PlaceBuilding(int field, const std::vector<PresetBracket>& brackets, bool wasPreset) {
    // The scene replaces a building that stands on the field; the rules never ask for it.
    if (HasBuilding(field)) Bomb(field);
    // A base without brackets still takes its field, as in the scene.
    ClaimField(field);
    for (const PresetBracket& piece : brackets)
        AddBracket(field, piece, wasPreset, _settings.joinedBounceAbove, _settings.joinedBounceBelow);
}

void Board::ClaimField(int field) {
    Building& building = _buildings[static_cast<size_t>(field)];
    building.present = true;
    building.brackets.clear();
    building.cachedHeight = building.growCounts = 0;
    building.points = {};
    building.didJustGrow = false;
    _changedFields |= 1u << field;
    _visualFields |= 1u << field;
}

int Board::AddBracket(int field, const PresetBracket& piece, bool wasPreset, bool joinedBounceAbove,
                      bool joinedBounceBelow) {
    Building& building = _buildings[static_cast<size_t>(field)];
    if (!building.present) ClaimField(field);
    const int previous = building.brackets.empty() ? -1 : building.brackets.back();
    const int id = NewBracket();
    Bracket& b = _pool[static_cast<size_t>(id)];
    b.color = piece.color;
    b.count = b.blocks = std::max(piece.blockCount, 0);
    b.field = field;
    b.below = previous;
    b.joinedBounceAbove = joinedBounceAbove;
    b.joinedBounceBelow = joinedBounceBelow;
    b.wasJustPlaced = !wasPreset;
    b.mergeMode = BracketAnimMode::None;  // what every merge pass starts from
    b.issued = Request{};
    b.issued.id = field + 1;
    b.issued.row = field / kColumns;
    b.issued.column = field % kColumns;
    if (previous >= 0) _pool[static_cast<size_t>(previous)].above = id;
    building.brackets.push_back(id);
    _registered.push_back(id);
    b.registration = _nextRegistration++;
    if (!wasPreset) _justPlaced.push_back(id);
    UpdateFloorHeights(building.brackets.front());
    _changedFields |= 1u << field;
    _visualFields |= 1u << field;
    building.cachedHeight += b.count;
    return id;
}

void Board::CarryOver(int id, bool wasJustPlaced, bool didJustFall, bool didJustGrow, bool joinedBounceAbove,
                      bool joinedBounceBelow) {
    Bracket& b = _pool[static_cast<size_t>(id)];
    if (wasJustPlaced && !b.wasJustPlaced) _justPlaced.push_back(id);
    if (!wasJustPlaced && b.wasJustPlaced) std::erase(_justPlaced, id);
    b.wasJustPlaced = wasJustPlaced;
    b.didJustFall = didJustFall;
    b.issued.didJustGrow = didJustGrow;
    b.joinedBounceAbove = joinedBounceAbove;
    b.joinedBounceBelow = joinedBounceBelow;
    // The next merge pass clears the flags of what an earlier round moved or dropped.
    if (didJustFall || didJustGrow) _flagged.push_back(id);
}

void Board::Bomb(int field) {
    Building& building = _buildings[static_cast<size_t>(field)];
    if (!building.present) return;
    for (int id : building.brackets) {
        Unregister(id);
        _pool[static_cast<size_t>(id)].live = false;
        _free.push_back(id);
    }
    building.brackets.clear();
    building.present = false;
    _changedFields |= 1u << field;
    _visualFields |= 1u << field;
}

void Board::AdjustBlockVisuals(Round* round) {
    // Floors and colours change only in fields whose stacks changed since the last update.
    const std::uint32_t fields = _visualFields;
    _visualFields = 0;
    if (fields == 0) return;
    for (int f = 0; f < kFields; ++f) {
        if (!(fields & (1u << f))) continue;
        const bool multicolor = IsMulticolor(f);
        for (int id : _buildings[static_cast<size_t>(f)].brackets) {
            Bracket& b = _pool[static_cast<size_t>(id)];
            if (b.windowed || b.blocks == 0) continue;
            // The top block has the highest floor in both counts, so it decides whether any block is
            // windowed.
            const int top = b.blocks - 1;
            if (_settings.FloorBlockType(top, b.floorBase + top, multicolor) == BlockType::V01_Morph) {
                b.windowed = true;
                if (round) round->windowed.push_back(id);
            }
        }
    }
}

std::string Board::BuildingLine(int field) const {
    const Building& building = _buildings[static_cast<size_t>(field)];
    if (!building.present) return {};
    std::string line;
    for (int id : building.brackets) {
        const Bracket& b = _pool[static_cast<size_t>(id)];
        if (!line.empty()) line += ",";
        line += BracketText(b.color, b.count);
    }
    // Appended piece by piece: GCC 12 warns falsely about a temporary "," + std::string.
    line += ',';
    line += std::to_string(field / kColumns + 1);
    line += ',';
    line += std::to_string(field % kColumns + 1);
    line += ';';
    return line;
}

std::vector<std::string> Board::Lines() const {
    std::vector<std::string> lines;
    for (int f = 0; f < kFields; ++f)
        if (HasBuilding(f)) lines.push_back(BuildingLine(f));
    return lines;
}

// ---- Calculation pass

bool Board::IssueRequests() {
    // A bracket's match depends only on its own field and the four around it, so only brackets near
    // a field that changed since the last calculation pass search again; the others keep their list.
    if (_changedFields != 0) {
        std::uint32_t search = 0;
        for (int f = 0; f < kFields; ++f) {
            if (!(_changedFields & (1u << f))) continue;
            search |= kAround[static_cast<size_t>(f)];
            // The lowest bracket of each colour, pulled or not: what a neighbour's search finds.
            _firstOfColor[static_cast<size_t>(f)].fill(-1);
            for (int id : _buildings[static_cast<size_t>(f)].brackets) {
                const int list = ColorList(_pool[static_cast<size_t>(id)].color);
                if (list >= 0 && _firstOfColor[static_cast<size_t>(f)][static_cast<size_t>(list)] < 0)
                    _firstOfColor[static_cast<size_t>(f)][static_cast<size_t>(list)] = id;
            }
        }
        _changedFields = 0;
        // Only clients with a match issue anything, so only they are sorted and asked afterwards;
        // the list keeps registration order.
        size_t kept = 0;
        for (int id : _matched)
            if (!(search & (1u << _pool[static_cast<size_t>(id)].field))) _matched[kept++] = id;
        _matched.resize(kept);
        for (int f = 0; f < kFields; ++f) {
            if (!(search & (1u << f))) continue;
            for (int id : _buildings[static_cast<size_t>(f)].brackets) {
                FindMatchingNeighbourBrackets(id);
                if (_pool[static_cast<size_t>(id)].matchingCount > 0) _matched.push_back(id);
            }
        }
        for (size_t i = kept; i < _matched.size(); ++i)
            for (size_t j = i; j > 0 && _pool[static_cast<size_t>(_matched[j])].registration <
                                            _pool[static_cast<size_t>(_matched[j - 1])].registration;
                 --j)
                std::swap(_matched[j], _matched[j - 1]);
    }
    SortClients();
    for (const std::vector<int>& list : _sorted)
        for (auto it = list.rbegin(); it != list.rend(); ++it) IssueRequest(*it);
    for (int id : _matched)
        if (_pool[static_cast<size_t>(id)].issued.valid) return true;
    return false;
}

void Board::FindMatchingNeighbourBrackets(int id) {
    Bracket& own = _pool[static_cast<size_t>(id)];
    own.matchingCount = 0;
    std::array<int, 4> candidates{};
    int n = 0;
    const int list = ColorList(own.color);
    if (list < 0) return;  // every placed bracket has a basic colour; one without has nothing to match
    for (int slot : kNeighbours[static_cast<size_t>(own.field)]) {
        if (slot < 0) continue;
        const int other = _firstOfColor[static_cast<size_t>(slot)][static_cast<size_t>(list)];
        if (other >= 0 && FloorsTouch(own, _pool[static_cast<size_t>(other)]))
            candidates[static_cast<size_t>(n++)] = other;
    }
    if (n == 0) return;
    std::array<int, 4> counts{};
    for (int i = 0; i < n; ++i)
        counts[static_cast<size_t>(i)] = _pool[static_cast<size_t>(candidates[static_cast<size_t>(i)])].count;
    std::array<int, 4> match{};
    int m = MatchCombination(own.count, counts.data(), n, match.data());
    if (m == 0) return;
    m = AddExtras(own.count, counts.data(), n, match.data(), m);
    OrderMostFirst(counts.data(), match.data(), m);
    for (int j = 0; j < m; ++j)
        own.matching[static_cast<size_t>(own.matchingCount++)] =
            candidates[static_cast<size_t>(match[static_cast<size_t>(j)])];
}

void Board::SortClients() {
    // Only clients with a match issue anything; the order among them does not depend on the others,
    // since each insertion places a client by its own count and just-placed flag alone.
    for (auto& list : _sorted) list.clear();
    for (int id : _matched) {
        const Bracket& client = _pool[static_cast<size_t>(id)];
        const int listIndex = ColorList(client.color);
        if (listIndex < 0) continue;
        std::vector<int>& list = _sorted[static_cast<size_t>(listIndex)];
        auto at = std::find_if(list.begin(), list.end(), [&](int otherId) {
            const Bracket& other = _pool[static_cast<size_t>(otherId)];
            return SortsBefore(client.count, client.wasJustPlaced, other.count);
        });
        list.insert(at, id);
    }
}

void Board::IssueRequest(int id) {
    Bracket& own = _pool[static_cast<size_t>(id)];
    if (own.matchingCount == 0) return;
    if (own.held >= 0) {
        const Request& held = _pool[static_cast<size_t>(own.held)].issued;
        if (held.valid && held.priority > own.count) return;
    }
    own.issued.valid = true;
    own.issued.priority = own.count;
    own.issued.wasJustPlaced = own.wasJustPlaced;
    own.issued.didJustFall = own.didJustFall;
    std::array<int, 4> counts{};
    for (int i = 0; i < own.matchingCount; ++i)
        counts[static_cast<size_t>(i)] =
            _pool[static_cast<size_t>(own.matching[static_cast<size_t>(i)])].count;
    const int extras = SuperCharge(own.count, counts.data(), own.matchingCount);
    own.issued.superCharge = extras;
    for (int i = 0; i < own.matchingCount; ++i)
        if (!ReceiveRequest(own.matching[static_cast<size_t>(i)], id)) break;
}

bool Board::ReceiveRequest(int receiver, int issuer) {
    Bracket& r = _pool[static_cast<size_t>(receiver)];
    Request& incoming = _pool[static_cast<size_t>(issuer)].issued;
    const Request* held = r.held >= 0 ? &_pool[static_cast<size_t>(r.held)].issued : nullptr;
    const ReceiveRow row = DecideReceive(r.issued, held, incoming, _settings.heightPriorityMode);
    if (!Accepts(row)) {
        // Withdraws the whole request, for every client that accepted it before.
        incoming.valid = false;
        return false;
    }
    r.issued.valid = false;
    if (row == ReceiveRow::Multiple)
        r.splitMerge = true;
    else if (r.held >= 0)
        _pool[static_cast<size_t>(r.held)].issued.valid = false;
    r.held = issuer;
    return true;
}

// ---- Placement, merge, finalize

void Board::PlacementPass(Round& round) {
    for (int id : _justPlaced) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (!b.live || !b.wasJustPlaced) continue;
        BracketEvent event;
        event.bracket = id;
        event.field = b.field;
        event.level = LevelOf(id);
        event.floorBase = b.floorBase;
        event.floorTop = b.floorTop;
        if (b.issued.valid) {
            event.mode = BracketAnimMode::MergeToSelf;
        } else if (b.held >= 0 && _pool[static_cast<size_t>(b.held)].issued.valid) {
            event.mode = BracketAnimMode::MergeToNeighbour;
            event.target = b.held;
        } else {
            event.mode = BracketAnimMode::SimplePlacement;
        }
        round.placements.push_back(event);
    }
}

int Board::MergePass(Round& round, bool anyValid) {
    // Every client's merge starts as None. Only the clients an earlier round left moved, grown or
    // fallen carry flags; every other one is None already.
    for (int id : _flagged) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        b.issued.didJustGrow = false;
        b.mergeMode = BracketAnimMode::None;
        b.didJustFall = false;
    }
    _flagged.clear();
    _movers.clear();
    // Without a standing request nothing moves, bounces or changes its floors.
    if (!anyValid) return 0;

    // Only an issuer or a client it asked can hold a standing request.
    ++_evaluation;
    auto evaluate = [&](int id) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (b.evaluated == _evaluation) return;
        b.evaluated = _evaluation;
        if (b.issued.valid) b.gained = b.issued.superCharge + 1;
        b.mergeMode = MergeModeOf(
            b.issued.valid, b.held >= 0 && _pool[static_cast<size_t>(b.held)].issued.valid, b.splitMerge);
        if (b.mergeMode != BracketAnimMode::None) _movers.push_back(id);
    };
    for (int id : _matched) {
        evaluate(id);
        const Bracket& issuer = _pool[static_cast<size_t>(id)];
        for (int i = 0; i < issuer.matchingCount; ++i) evaluate(issuer.matching[static_cast<size_t>(i)]);
    }
    // Joined bounces: up from every moving bracket, then down from every moving or bounced one. A
    // bracket bounced on the way passes the bounce on, so the result is the same in any order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool up = pass == 0;
        for (size_t m = 0; m < _movers.size(); ++m) {
            int current = _movers[m];
            while (true) {
                const Bracket& c = _pool[static_cast<size_t>(current)];
                if (!PassesBounce(c.mergeMode) || !(up ? c.joinedBounceAbove : c.joinedBounceBelow)) break;
                const int next = up ? c.above : c.below;
                if (next < 0) break;
                Bracket& n = _pool[static_cast<size_t>(next)];
                if (n.mergeMode == BracketAnimMode::None) {
                    n.mergeMode = BracketAnimMode::JoinedBounce;
                    _movers.push_back(next);
                }
                current = next;
            }
        }
    }
    // Events and the merges' start go in registration order.
    std::sort(_movers.begin(), _movers.end(), [this](int x, int y) {
        return _pool[static_cast<size_t>(x)].registration < _pool[static_cast<size_t>(y)].registration;
    });
    std::uint32_t counted = 0;
    for (int id : _movers) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (MergesAway(b.mergeMode))
            b.count = 0;
        else if (b.mergeMode == BracketAnimMode::MergeToSelf)
            b.count += b.gained;
        else
            continue;
        counted |= 1u << b.field;  // the counts and the floors of its building change
    }
    _changedFields |= counted;
    _visualFields |= counted;
    _countedFields |= counted;
    for (int f = 0; f < kFields; ++f)
        if ((counted & (1u << f)) && !_buildings[static_cast<size_t>(f)].brackets.empty())
            UpdateFloorHeights(_buildings[static_cast<size_t>(f)].brackets.front());

    int started = 0;
    for (int id : _movers) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        BracketEvent event;
        event.bracket = id;
        event.field = b.field;
        event.level = LevelOf(id);
        event.mode = b.mergeMode;
        event.floorBase = b.floorBase;
        event.floorTop = b.floorTop;
        switch (b.mergeMode) {
            case BracketAnimMode::MergeToNeighbour:
                event.target = b.held;
                b.pulled = true;
                break;
            case BracketAnimMode::MergeToGround:
                b.pulled = true;
                break;
            case BracketAnimMode::MergeToSelf:
                b.issued.didJustGrow = true;
                event.gained = b.gained;
                b.blocks += b.gained;
                break;
            default:
                break;
        }
        round.merges.push_back(event);
        _flagged.push_back(id);
        ++started;
    }
    // Each grown block books its height with the building as it starts to grow; the order among a
    // building's growing brackets changes which block shows which number, not the sum.
    for (const BracketEvent& event : round.merges)
        if (event.mode == BracketAnimMode::MergeToSelf) BookGrowth(event.bracket, event.gained, round);
    return started;
}

void Board::BookGrowth(int id, int gained, Round& round) {
    const Bracket& b = _pool[static_cast<size_t>(id)];
    Building& building = _buildings[static_cast<size_t>(b.field)];
    for (int k = 0; k < gained; ++k) {
        building.growCounts += 1;
        const int entry = BookingEntry(building.growCounts);
        building.cachedHeight += 1;
        building.didJustGrow = true;
        const int points = _settings.HeightPoints(building.cachedHeight);
        building.points[static_cast<size_t>(entry)] += points;
        round.grown.push_back(
            {id, b.field, b.floorBase + b.blocks - gained + k, building.cachedHeight, points});
    }
}

void Board::FinalizePass(Round& round, bool merged) {
    AdjustBlockVisuals(&round);
    // Only the just placed, the issuers and the clients they asked carry request state.
    for (int id : _justPlaced) _pool[static_cast<size_t>(id)].wasJustPlaced = false;
    _justPlaced.clear();
    for (int id : _matched) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        b.issued.wasJustPlaced = b.issued.didJustFall = b.issued.valid = false;
        b.issued.superCharge = 0;
        b.held = -1;
        b.splitMerge = false;
        for (int i = 0; i < b.matchingCount; ++i) {
            Bracket& receiver = _pool[static_cast<size_t>(b.matching[static_cast<size_t>(i)])];
            receiver.held = -1;
            receiver.splitMerge = false;
        }
    }
    // A building's cached height is its count sum again; only the ones whose counts changed differ.
    for (int f = 0; f < kFields; ++f) {
        if (!(_countedFields & (1u << f))) continue;
        Building& building = _buildings[static_cast<size_t>(f)];
        building.cachedHeight = 0;
        for (int other : building.brackets) building.cachedHeight += _pool[static_cast<size_t>(other)].count;
    }
    _countedFields = 0;
    _mergedAway.clear();
    if (merged)
        for (int id : _movers)
            if (MergesAway(_pool[static_cast<size_t>(id)].mergeMode)) _mergedAway.push_back(id);
    for (int id : _mergedAway) {
        Unregister(id);
        RemoveBracket(id, round);
    }
    CountPoints(round);
}

void Board::RemoveBracket(int id, Round& round) {
    Bracket& b = _pool[static_cast<size_t>(id)];
    for (int above = b.above; above >= 0; above = _pool[static_cast<size_t>(above)].above) {
        _pool[static_cast<size_t>(above)].didJustFall = true;
        round.fallen.push_back(above);
        _flagged.push_back(above);
    }
    round.removed.push_back(id);
    _changedFields |= 1u << b.field;
    _visualFields |= 1u << b.field;
    Building& building = _buildings[static_cast<size_t>(b.field)];
    auto it = std::find(building.brackets.begin(), building.brackets.end(), id);
    if (it != building.brackets.end()) building.brackets.erase(it);
    if (building.brackets.empty()) {
        building.present = false;
        round.buildingsGone.push_back(b.field);
    } else if (b.above >= 0 && b.below >= 0) {
        _pool[static_cast<size_t>(b.below)].above = b.above;
        _pool[static_cast<size_t>(b.above)].below = b.below;
    } else if (b.above >= 0) {
        _pool[static_cast<size_t>(b.above)].below = -1;
    } else if (b.below >= 0) {
        _pool[static_cast<size_t>(b.below)].above = -1;
    }
    b.live = false;
    _free.push_back(id);
}

void Board::CountPoints(Round& round) {
    // Only a building that grew this round has points booked; each is asked through its base
    // bracket, in the base brackets' registration order.
    _pointFields.clear();
    for (const GrowEvent& grown : round.grown) {
        const Building& building = _buildings[static_cast<size_t>(grown.field)];
        if (building.present && building.growCounts > 0 &&
            std::find(_pointFields.begin(), _pointFields.end(), grown.field) == _pointFields.end())
            _pointFields.push_back(grown.field);
    }
    auto baseOf = [this](int field) {
        return _pool[static_cast<size_t>(_buildings[static_cast<size_t>(field)].brackets.front())]
            .registration;
    };
    std::sort(_pointFields.begin(), _pointFields.end(), [&](int x, int y) { return baseOf(x) < baseOf(y); });
    for (int field : _pointFields) {
        const Bracket& b =
            _pool[static_cast<size_t>(_buildings[static_cast<size_t>(field)].brackets.front())];
        Building& building = _buildings[static_cast<size_t>(b.field)];
        bool windowed = false;
        for (int other : building.brackets)
            if (_pool[static_cast<size_t>(other)].windowed) windowed = true;
        PointsEvent event;
        event.field = b.field;
        event.blocks = building.growCounts;
        event.scores = building.points;
        event.bonus = windowed ? WindowMultiply : 1;
        const int booked = std::min(building.growCounts, 4);
        int sum = 0;
        for (int i = 0; i < booked; ++i) sum += building.points[static_cast<size_t>(i)];
        event.sum = sum * event.bonus;
        _currentPoints += event.sum;
        _intervalPoints += event.sum;
        building.growCounts = 0;
        building.points = {};
        round.points.push_back(event);
    }
    if (CheckSmartBombCondition()) {
        _bombPending = true;
        round.bombGranted = true;
    }
}

bool Board::CheckSmartBombCondition() {
    const SmartBombMode mode = _settings.smartBombMode;
    if (mode == SmartBombMode::BuildingHeight || mode == SmartBombMode::Both) {
        // A building reports its height once after it grew, through its base bracket; the first one
        // tall enough ends the walk, so the others keep their flag for the next round.
        for (int id : _registered) {
            int changed = 0;
            if (_pool[static_cast<size_t>(id)].below < 0) {
                Building& building = _buildings[static_cast<size_t>(_pool[static_cast<size_t>(id)].field)];
                if (building.didJustGrow) {
                    building.didJustGrow = false;
                    changed = building.cachedHeight;
                }
            }
            if (changed >= _settings.smartBombAtHeight) return true;
        }
    }
    if (mode == SmartBombMode::BuildingHeight) return false;
    if (_intervalPoints < _settings.smartBombAtPoints) return false;
    _intervalPoints -= _settings.smartBombAtPoints;
    return true;
}

void Board::Solve(MoveResult& out) {
    _solving = true;
    bool first = true;
    while (true) {
        const bool anyValid = IssueRequests();
        if (!first && !anyValid) break;
        Round& round = out.NewRound();
        round.first = first;
        if (first) PlacementPass(round);
        const bool merged = MergePass(round, anyValid) > 0;
        if (merged) out.merged = true;
        FinalizePass(round, merged);
        for (const PointsEvent& points : round.points) out.pointsGained += points.sum;
        first = false;
    }
    _gameOver = IsFull();
    _solving = _gameOver;
    out.gameOver = _gameOver;
}

}  // namespace hr::rules
