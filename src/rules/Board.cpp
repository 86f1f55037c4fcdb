// The solve: match finding, the pull-request table, merge modes and bounces, floors, growth and
// points, removal of merged-away brackets and the smart-bomb grant, round after round.
#include "rules/Board.h"

#include <algorithm>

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

bool Moves(BracketAnimMode mode) {
    return mode == BracketAnimMode::MergeToNeighbour || mode == BracketAnimMode::MergeToSelf ||
           mode == BracketAnimMode::MergeToGround || mode == BracketAnimMode::JoinedBounce;
}
bool MergesAway(BracketAnimMode mode) {
    return mode == BracketAnimMode::MergeToNeighbour || mode == BracketAnimMode::MergeToGround;
}
}  // namespace

int Settings::HeightPoints(int height) const {
    if (heightPointMode == HeightPointMode::Linear) return height * BasicBlockPoints;
    if (height < 1 || height >= static_cast<int>(heightPoints.size())) return BasicBlockPoints;
    return heightPoints[static_cast<size_t>(height)];
}

BlockType Settings::FloorBlockType(int bracketFloor, int baseFloor, bool isMulticolor) const {
    if (noWindowsInMulticolor && isMulticolor) return BlockType::V00_Simple;
    switch (windowMode) {
        case hr::WindowMode::CountInBracket:
            return bracketFloor >= windowsStartAtFloor ? BlockType::V01_Morph : BlockType::V00_Simple;
        case hr::WindowMode::CountInHouse:
            return baseFloor >= windowsStartAtFloor ? BlockType::V01_Morph : BlockType::V00_Simple;
    }
    return BlockType::V00_Simple;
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

Round& MoveResult::NewRound() {
    if (roundCount == static_cast<int>(rounds.size())) {
        rounds.emplace_back();
        Round& round = rounds.back();
        round.placements.reserve(8);
        round.merges.reserve(32);
        round.grown.reserve(16);
        round.windowed.reserve(16);
        round.removed.reserve(16);
        round.fallen.reserve(16);
        round.buildingsGone.reserve(8);
        round.points.reserve(8);
    }
    Round& round = rounds[static_cast<size_t>(roundCount++)];
    round.Clear();
    return round;
}

Board::Board() {
    _pool.reserve(kCapacity);
    _free.reserve(kCapacity);
    _registered.reserve(kCapacity);
    _mergedAway.reserve(kCapacity);
    for (auto& list : _sorted) list.reserve(kCapacity);
    for (Building& building : _buildings) building.brackets.reserve(8);
}

void Board::Clear() {
    _pool.clear();
    _free.clear();
    _registered.clear();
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
    _stacksChanged = true;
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
    return own.count >= 1 && other.count >= 1 && other.floorBase <= own.floorTop &&
           other.floorTop >= own.floorBase;
}

int Board::LevelOf(int id) const {
    const Bracket& b = _pool[static_cast<size_t>(id)];
    const std::vector<int>& list = _buildings[static_cast<size_t>(b.field)].brackets;
    return static_cast<int>(std::find(list.begin(), list.end(), id) - list.begin());
}

void Board::UpdateFloorHeights(int baseId) {
    for (int id = baseId; id >= 0; id = _pool[static_cast<size_t>(id)].above) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        const Bracket* below = b.below >= 0 ? &_pool[static_cast<size_t>(b.below)] : nullptr;
        if (b.blocks == 0) {
            b.floorBase = below ? below->floorTop : 0;
            b.floorTop = b.floorBase;
        } else {
            b.floorBase = below ? below->floorTop + 1 : 1;
            b.floorTop = b.floorBase + b.count - 1;
        }
    }
}

void Board::PlaceBuilding(int field, const std::vector<PresetBracket>& brackets, bool wasPreset) {
    Building& building = _buildings[static_cast<size_t>(field)];
    // The scene replaces a building that stands on the field; the rules never ask for it.
    if (building.present) Bomb(field);
    building.present = true;
    building.brackets.clear();
    building.cachedHeight = building.growCounts = 0;
    building.points = {};
    building.didJustGrow = false;
    const int row = field / kColumns, column = field % kColumns;
    int previous = -1;
    for (const PresetBracket& spec : brackets) {
        int id = NewBracket();
        Bracket& b = _pool[static_cast<size_t>(id)];
        b.color = spec.color;
        b.count = b.blocks = std::max(spec.blockCount, 0);
        b.field = field;
        b.below = previous;
        b.joinedBounceAbove = _settings.joinedBounceAbove;
        b.joinedBounceBelow = _settings.joinedBounceBelow;
        b.wasJustPlaced = !wasPreset;
        b.issued = Request{};
        b.issued.id = field + 1;
        b.issued.row = row;
        b.issued.column = column;
        if (previous >= 0) _pool[static_cast<size_t>(previous)].above = id;
        building.brackets.push_back(id);
        _registered.push_back(id);
        previous = id;
    }
    if (!building.brackets.empty()) UpdateFloorHeights(building.brackets.front());
    _stacksChanged = true;
    for (int id : building.brackets) building.cachedHeight += _pool[static_cast<size_t>(id)].count;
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
    _stacksChanged = true;
}

void Board::AdjustBlockVisuals(Round* round) {
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (b.windowed || b.blocks == 0) continue;
        // The top block has the highest floor in both counts, so it decides whether any block is windowed.
        const int top = b.blocks - 1;
        if (_settings.FloorBlockType(top, b.floorBase + top, IsMulticolor(b.field)) == BlockType::V01_Morph) {
            b.windowed = true;
            if (round) round->windowed.push_back(id);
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

// ---- Calculation pass

bool Board::IssueRequests() {
    // The lowest bracket of each colour per field, pulled or not: what a neighbour's search finds. It
    // changes only when brackets come or go.
    if (_stacksChanged) {
        _stacksChanged = false;
        for (int f = 0; f < kFields; ++f) {
        _firstOfColor[static_cast<size_t>(f)].fill(-1);
        for (int id : _buildings[static_cast<size_t>(f)].brackets) {
            const int list = ColorList(_pool[static_cast<size_t>(id)].color);
            if (list >= 0 && _firstOfColor[static_cast<size_t>(f)][static_cast<size_t>(list)] < 0)
                _firstOfColor[static_cast<size_t>(f)][static_cast<size_t>(list)] = id;
        }
        }
    }
    for (int id : _registered) FindMatchingNeighbourBrackets(id);
    SortClients();
    for (const std::vector<int>& list : _sorted)
        for (auto it = list.rbegin(); it != list.rend(); ++it) IssueRequest(*it);
    for (int id : _registered)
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
    auto countOf = [&](int bracket) { return _pool[static_cast<size_t>(bracket)].count; };
    const int height = own.count;

    std::array<int, 4> match{};
    int m = 0;
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += countOf(candidates[static_cast<size_t>(i)]);
    auto tryCombos = [&](const auto& combos) {
        for (const auto& combo : combos) {
            int total = 0;
            bool fits = true;
            for (int index : combo) {
                if (index >= n) {
                    fits = false;
                    break;
                }
                total += countOf(candidates[static_cast<size_t>(index)]);
            }
            if (!fits || total != height) continue;
            m = 0;
            for (int index : combo) match[static_cast<size_t>(m++)] = candidates[static_cast<size_t>(index)];
            return true;
        }
        return false;
    };
    static constexpr std::array<std::array<int, 3>, 4> k3Of4{{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
    static constexpr std::array<std::array<int, 2>, 6> k2Of4{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
    static constexpr std::array<std::array<int, 2>, 3> k2Of3{{{0, 1}, {0, 2}, {1, 2}}};
    bool found = false;
    if (sum == height) {
        for (int i = 0; i < n; ++i) match[static_cast<size_t>(i)] = candidates[static_cast<size_t>(i)];
        m = n;
        found = true;
    }
    if (!found && n >= 4) found = tryCombos(k3Of4);
    if (!found && n == 4) found = tryCombos(k2Of4);
    if (!found && n == 3) found = tryCombos(k2Of3);
    if (!found && n >= 2) {
        for (int i = 0; i < n && !found; ++i)
            if (countOf(candidates[static_cast<size_t>(i)]) == height) {
                match[0] = candidates[static_cast<size_t>(i)];
                m = 1;
                found = true;
            }
    }
    if (!found) return;

    // Extras: candidates of a size the match already has, or of the own size.
    for (int i = 0; i < n; ++i) {
        const int candidate = candidates[static_cast<size_t>(i)];
        bool inMatch = false, sameSize = countOf(candidate) == height;
        for (int j = 0; j < m; ++j) {
            if (match[static_cast<size_t>(j)] == candidate) inMatch = true;
            if (countOf(match[static_cast<size_t>(j)]) == countOf(candidate)) sameSize = true;
        }
        if (!inMatch && sameSize) match[static_cast<size_t>(m++)] = candidate;
    }
    // Most blocks first; among equals the earlier one.
    while (m > 0) {
        int tallest = 0;
        for (int j = 1; j < m; ++j)
            if (countOf(match[static_cast<size_t>(j)]) > countOf(match[static_cast<size_t>(tallest)])) tallest = j;
        own.matching[static_cast<size_t>(own.matchingCount++)] = match[static_cast<size_t>(tallest)];
        for (int j = tallest; j + 1 < m; ++j) match[static_cast<size_t>(j)] = match[static_cast<size_t>(j + 1)];
        --m;
    }
}

void Board::SortClients() {
    // Only clients with a match issue anything; the order among them does not depend on the others,
    // since each insertion places a client by its own count and just-placed flag alone.
    for (auto& list : _sorted) list.clear();
    for (int id : _registered) {
        const Bracket& client = _pool[static_cast<size_t>(id)];
        if (client.matchingCount == 0) continue;
        const int listIndex = ColorList(client.color);
        if (listIndex < 0) continue;
        std::vector<int>& list = _sorted[static_cast<size_t>(listIndex)];
        auto at = std::find_if(list.begin(), list.end(), [&](int otherId) {
            const Bracket& other = _pool[static_cast<size_t>(otherId)];
            return other.count > client.count || (other.count == client.count && client.wasJustPlaced);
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
    int sum = 0, extras = 0;
    bool reached = false;
    for (int i = 0; i < own.matchingCount; ++i) {
        const int count = _pool[static_cast<size_t>(own.matching[static_cast<size_t>(i)])].count;
        if (reached) {
            ++extras;
        } else if (sum + count <= own.count) {
            sum += count;
            reached = sum == own.count;
        } else {
            ++extras;
        }
    }
    own.issued.superCharge = extras;
    for (int i = 0; i < own.matchingCount; ++i)
        if (!ReceiveRequest(own.matching[static_cast<size_t>(i)], id)) break;
}

bool Board::ReceiveRequest(int receiver, int issuer) {
    Bracket& r = _pool[static_cast<size_t>(receiver)];
    Request& incoming = _pool[static_cast<size_t>(issuer)].issued;
    auto refuse = [&]() {
        incoming.valid = false;
        return false;
    };
    auto acceptReplacing = [&]() {
        r.issued.valid = false;
        if (r.held >= 0) _pool[static_cast<size_t>(r.held)].issued.valid = false;
        r.held = issuer;
        return true;
    };
    if (!r.issued.valid) {
        const Request* held = r.held >= 0 ? &_pool[static_cast<size_t>(r.held)].issued : nullptr;
        if (!held || !held->valid || held->priority < incoming.priority) return acceptReplacing();
        if (held->priority == incoming.priority ||
            _settings.heightPriorityMode == hr::HeightPriorityMode::ServeAnyMatch) {
            r.issued.valid = false;
            r.held = issuer;
            r.splitMerge = true;
            return true;
        }
        return refuse();
    }
    const Request& own = r.issued;
    if (own.priority != incoming.priority) return refuse();
    if (incoming.superCharge > 0) return acceptReplacing();
    if (incoming.wasJustPlaced || incoming.didJustFall) return refuse();
    if (incoming.didJustGrow) return refuse();
    if ((own.didJustGrow || own.didJustFall) && own.superCharge == 0) return acceptReplacing();
    return refuse();
}

// ---- Placement, merge, finalize

void Board::PlacementPass(Round& round) {
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (!b.wasJustPlaced) continue;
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
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        b.issued.didJustGrow = false;
        b.mergeMode = BracketAnimMode::None;
        if (b.issued.valid) {
            b.mergeMode = BracketAnimMode::MergeToSelf;
            b.gained = b.issued.superCharge + 1;
        }
        if (b.held >= 0 && _pool[static_cast<size_t>(b.held)].issued.valid)
            b.mergeMode = b.splitMerge ? BracketAnimMode::MergeToGround : BracketAnimMode::MergeToNeighbour;
        b.didJustFall = false;
    }
    // Without a standing request nothing moves, bounces or changes its floors.
    if (!anyValid) return 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool up = pass == 0;
        for (int id : _registered) {
            int current = id;
            while (true) {
                const Bracket& c = _pool[static_cast<size_t>(current)];
                if (!Moves(c.mergeMode) || !(up ? c.joinedBounceAbove : c.joinedBounceBelow)) break;
                const int next = up ? c.above : c.below;
                if (next < 0) break;
                Bracket& n = _pool[static_cast<size_t>(next)];
                if (n.mergeMode == BracketAnimMode::None) n.mergeMode = BracketAnimMode::JoinedBounce;
                current = next;
            }
        }
    }
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (MergesAway(b.mergeMode))
            b.count = 0;
        else if (b.mergeMode == BracketAnimMode::MergeToSelf)
            b.count += b.gained;
    }
    for (int id : _registered)
        if (_pool[static_cast<size_t>(id)].below < 0) UpdateFloorHeights(id);

    int started = 0;
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        if (!Moves(b.mergeMode)) continue;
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
        // Four entries back the billboard's scores; later blocks of the round book into the last.
        const int entry = std::clamp(building.growCounts - 1, 0, 3);
        building.cachedHeight += 1;
        building.didJustGrow = true;
        const int points = _settings.HeightPoints(building.cachedHeight);
        building.points[static_cast<size_t>(entry)] += points;
        round.grown.push_back({id, b.field, b.floorBase + b.blocks - gained + k, building.cachedHeight, points});
    }
}

void Board::FinalizePass(Round& round) {
    AdjustBlockVisuals(&round);
    _mergedAway.clear();
    for (int id : _registered) {
        Bracket& b = _pool[static_cast<size_t>(id)];
        b.wasJustPlaced = false;
        b.splitMerge = false;
        b.issued.wasJustPlaced = false;
        b.issued.didJustFall = false;
        b.issued.valid = false;
        b.issued.superCharge = 0;
        b.held = -1;
        if (b.below < 0) {
            Building& building = _buildings[static_cast<size_t>(b.field)];
            building.cachedHeight = 0;
            for (int other : building.brackets) building.cachedHeight += _pool[static_cast<size_t>(other)].count;
        }
        if (MergesAway(b.mergeMode)) _mergedAway.push_back(id);
    }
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
    }
    round.removed.push_back(id);
    _stacksChanged = true;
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
    for (int id : _registered) {
        const Bracket& b = _pool[static_cast<size_t>(id)];
        if (b.below >= 0) continue;
        Building& building = _buildings[static_cast<size_t>(b.field)];
        if (building.growCounts == 0) continue;
        bool windowed = false;
        for (int other : building.brackets)
            if (_pool[static_cast<size_t>(other)].windowed) windowed = true;
        PointsEvent event;
        event.field = b.field;
        event.blocks = building.growCounts;
        event.scores = building.points;
        event.bonus = windowed ? Settings::WindowMultiply : 1;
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
        if (MergePass(round, anyValid) > 0) out.merged = true;
        FinalizePass(round);
        for (const PointsEvent& points : round.points) out.pointsGained += points.sum;
        first = false;
    }
    _gameOver = IsFull();
    _solving = _gameOver;
    out.gameOver = _gameOver;
}

}  // namespace hr::rules
