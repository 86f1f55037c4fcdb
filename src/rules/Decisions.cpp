// The rules' single decisions.
#include "rules/Decisions.h"

#include <array>

#include "rules/Board.h"

namespace hr::rules {

namespace {
// Tries the index sets in table order and takes the first whose counts add up to `height`, so the
// table's order settles ties. A set that names an index at or past `n` is skipped before that
// count is read. On 0, `picked` is left untouched.
template <size_t K, size_t N>
int FirstCombination(const std::array<std::array<int, K>, N>& combos, int height, const int* counts, int n,
                     int* picked) {
    for (const auto& combo : combos) {
        int total = 0;
        bool fits = true;
        for (int index : combo) {
            if (index >= n) {
                fits = false;
                break;
            }
            total += counts[index];
        }
        if (!fits || total != height) continue;
        for (size_t i = 0; i < K; ++i) picked[i] = combo[i];
        return static_cast<int>(K);
    }
    return 0;
}
constexpr std::array<std::array<int, 3>, 4> k3Of4{{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
constexpr std::array<std::array<int, 2>, 6> k2Of4{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
constexpr std::array<std::array<int, 2>, 3> k2Of3{{{0, 1}, {0, 2}, {1, 2}}};
}  // namespace

// `picked` needs room for `n` indices, since All writes one for each candidate; the other searches
// write three at most.
int MatchBy(Combination which, int height, const int* counts, int n, int* picked) {
    switch (which) {
        case Combination::All: {
            int sum = 0;
            for (int i = 0; i < n; ++i) sum += counts[i];
            if (sum != height) return 0;
            for (int i = 0; i < n; ++i) picked[i] = i;
            return n;
        }
        case Combination::ThreeOfFour:
            return FirstCombination(k3Of4, height, counts, n, picked);
        case Combination::TwoOfFour:
            return FirstCombination(k2Of4, height, counts, n, picked);
        case Combination::TwoOfThree:
            return FirstCombination(k2Of3, height, counts, n, picked);
        case Combination::OneOfX:
            for (int i = 0; i < n; ++i)
                if (counts[i] == height) {
                    picked[0] = i;
                    return 1;
                }
            return 0;
    }
    return 0;
}

// Larger sets win over smaller ones. With height 2 and counts {1, 1, 2}, the full sum 4 fails,
// then the pair 0 and 1 matches and is returned, although candidate 2 alone would also fit. A
// single candidate needs no OneOfX search, because the full sum has already tested it.
int MatchCombination(int height, const int* counts, int n, int* picked) {
    if (int m = MatchBy(Combination::All, height, counts, n, picked)) return m;
    if (n >= 4)
        if (int m = MatchBy(Combination::ThreeOfFour, height, counts, n, picked)) return m;
    if (n == 4)
        if (int m = MatchBy(Combination::TwoOfFour, height, counts, n, picked)) return m;
    if (n == 3)
        if (int m = MatchBy(Combination::TwoOfThree, height, counts, n, picked)) return m;
    if (n >= 2)
        if (int m = MatchBy(Combination::OneOfX, height, counts, n, picked)) return m;
    return 0;
}

// `match` must have room for all `n` candidates, because the extras are appended behind the `m`
// found ones. Continuing with height 2 and counts {1, 1, 2}, the match 0, 1 gains index 2, whose
// count equals the height, and 3 is returned.
int AddExtras(int height, const int* counts, int n, int* match, int m) {
    for (int i = 0; i < n; ++i) {
        bool inMatch = false, sameSize = counts[i] == height;
        for (int j = 0; j < m; ++j) {
            if (match[j] == i) inMatch = true;
            if (counts[match[j]] == counts[i]) sameSize = true;
        }
        if (!inMatch && sameSize) match[m++] = i;
    }
    return m;
}

void OrderMostFirst(const int* counts, int* match, int m) {
    // Selection of the tallest, first among equals: a stable sort by count, descending.
    for (int start = 0; start < m; ++start) {
        int tallest = start;
        for (int j = start + 1; j < m; ++j)
            if (counts[match[j]] > counts[match[tallest]]) tallest = j;
        const int picked = match[tallest];
        // Shifts the skipped entries up instead of swapping, which keeps equals in order: counts
        // {1, 1, 2} turn match 0, 1, 2 into 2, 0, 1, where a swap would give 2, 1, 0.
        for (int j = tallest; j > start; --j) match[j] = match[j - 1];
        match[start] = picked;
    }
}

// Greedy, so the result depends on the order of `counts`: own 3 over {3, 1, 1} gives 2 extras, but
// over {1, 1, 3} it would give 1.
int SuperCharge(int own, const int* counts, int n) {
    int sum = 0, extras = 0;
    bool reached = false;
    for (int i = 0; i < n; ++i) {
        if (reached) {
            ++extras;
        } else if (sum + counts[i] <= own) {
            sum += counts[i];
            reached = sum == own;
        } else {
            // Too big for what is left of the sum, but a later, smaller count may still complete
            // it: own 3 with {2, 2, 1} skips the second 2, then reaches 3.
            ++extras;
        }
    }
    return extras;
}

// The first row that fits decides, so the order of the tests is the order of precedence. `held`
// may be null; it matters only while the receiver has no valid request of its own.
ReceiveRow DecideReceive(const Request& own, const Request* held, const Request& incoming,
                         HeightPriorityMode mode) {
    if (!own.valid) {
        if (!held || !held->valid || held->priority < incoming.priority) return ReceiveRow::NoIssue;
        // An equal priority splits the receiver between pullers in both modes. ServeAnyMatch also
        // lets a lower incoming priority join a higher held one.
        if (held->priority == incoming.priority || mode == HeightPriorityMode::ServeAnyMatch)
            return ReceiveRow::Multiple;
        return ReceiveRow::Taller;
    }
    // From here on both requests have the same priority, and the remaining rows only break that
    // tie. Super charge comes first, so a supercharged request is accepted even if its issuer was
    // just placed.
    if (own.priority != incoming.priority) return ReceiveRow::OtherPriority;
    if (incoming.superCharge > 0) return ReceiveRow::Supercharged;
    if (incoming.wasJustPlaced || incoming.didJustFall) return ReceiveRow::PlacedNew;
    if (incoming.didJustGrow) return ReceiveRow::JustGrownIncoming;
    if ((own.didJustGrow || own.didJustFall) && own.superCharge == 0) return ReceiveRow::JustGrownOwn;
    if (own.superCharge == 0) return ReceiveRow::Parity;
    return ReceiveRow::IAmSupercharged;
}

// The multicolour rule overrides both window modes. With windows from floor 3, a block at bracket
// floor 1 and base floor 3 is V01_Morph under CountInHouse but V00_Simple under CountInBracket.
BlockType FloorBlockType(int windowsStartAtFloor, WindowMode windowMode, bool noWindowsInMulticolor,
                         int bracketFloor, int baseFloor, bool isMulticolor) {
    if (noWindowsInMulticolor && isMulticolor) return BlockType::V00_Simple;
    switch (windowMode) {
        case WindowMode::CountInBracket:
            return bracketFloor >= windowsStartAtFloor ? BlockType::V01_Morph : BlockType::V00_Simple;
        case WindowMode::CountInHouse:
            return baseFloor >= windowsStartAtFloor ? BlockType::V01_Morph : BlockType::V00_Simple;
    }
    return BlockType::V00_Simple;
}

// In list mode, a height below 1 or past the end of the list scores a flat 10, not a multiple of
// the height.
int HeightPoints(HeightPointMode mode, const std::vector<int>& heightPoints, int height) {
    if (mode == HeightPointMode::Linear) return height * BasicBlockPoints;
    if (height < 1 || height >= static_cast<int>(heightPoints.size())) return BasicBlockPoints;
    return heightPoints[static_cast<size_t>(height)];
}

}  // namespace hr::rules
