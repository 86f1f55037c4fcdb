// The single decisions of the rules, as pure functions over plain values: which neighbours match, how a
// request splits into its exact sum and extras, how a receiver answers a request, which merge a bracket
// makes, its floors, its block type and the points of a height. The core's solve is built from them,
// and the scene's solver clients, brackets, generators and scoring call the same ones.
#pragma once
#include <vector>

#include "rules/Enums.h"

namespace hr::rules {

struct Request;

// The combination searches, each over candidate block counts in slot order; each returns the number
// of picked candidates (0: none) and writes their indices in index order.
enum class Combination { All, ThreeOfFour, TwoOfFour, TwoOfThree, OneOfX };
int MatchBy(Combination which, int height, const int* counts, int n, int* picked);
// The search in its order: all of them, 3 of 4, 2 of 4, 2 of 3, 1 of several.
int MatchCombination(int height, const int* counts, int n, int* picked);
// Appends the candidates of a size the match has, or of `height`; returns the new match size.
int AddExtras(int height, const int* counts, int n, int* match, int m);
// Orders match indices by their counts, most first; among equals the earlier one first.
void OrderMostFirst(const int* counts, int* match, int m);

// Matching clients (most blocks first) beyond the exact sum of `own`: the request's super charge.
int SuperCharge(int own, const int* counts, int n);
// A client enters a colour list before `other` (ascending counts; a just-placed one before its equals).
inline bool SortsBefore(int count, bool justPlaced, int otherCount) {
    return otherCount > count || (otherCount == count && justPlaced);
}

// A receiver's answer to an incoming request, by the row of the table that decides it.
enum class ReceiveRow {
    NoIssue = 1,            // accept, replacing
    Multiple = 2,           // accept in addition (split)
    Taller = 3,             // refuse: held by a taller puller
    OtherPriority = 4,      // refuse
    Supercharged = 5,       // accept, replacing
    PlacedNew = 6,          // refuse
    JustGrownIncoming = 7,  // refuse
    JustGrownOwn = 8,       // accept, replacing
    Parity = 9,             // refuse
    IAmSupercharged = 10,   // refuse
};
ReceiveRow DecideReceive(const Request& own, const Request* held, const Request& incoming,
                         HeightPriorityMode mode);
inline bool Accepts(ReceiveRow row) {
    return row == ReceiveRow::NoIssue || row == ReceiveRow::Multiple || row == ReceiveRow::Supercharged ||
           row == ReceiveRow::JustGrownOwn;
}

// The merge of a client in a merge pass from its own and its held request.
inline BracketAnimMode MergeModeOf(bool ownValid, bool heldValid, bool splitMerge) {
    if (heldValid) return splitMerge ? BracketAnimMode::MergeToGround : BracketAnimMode::MergeToNeighbour;
    return ownValid ? BracketAnimMode::MergeToSelf : BracketAnimMode::None;
}
// A mode that carries a joined bounce on to the bracket above or below.
inline bool PassesBounce(BracketAnimMode mode) {
    return mode == BracketAnimMode::MergeToNeighbour || mode == BracketAnimMode::MergeToSelf ||
           mode == BracketAnimMode::MergeToGround || mode == BracketAnimMode::JoinedBounce;
}
inline bool MergesAway(BracketAnimMode mode) {
    return mode == BracketAnimMode::MergeToNeighbour || mode == BracketAnimMode::MergeToGround;
}

// Floors of a bracket from the one below: a bracket without blocks sits on the floor below, and one
// merging away (count 0, blocks kept) ends a floor under its base, so the brackets above close up.
inline void FloorRange(bool hasBlocks, int count, bool hasBelow, int belowTop, int& floorBase,
                       int& floorTop) {
    if (!hasBlocks) {
        floorBase = hasBelow ? belowTop : 0;
        floorTop = floorBase;
    } else {
        floorBase = hasBelow ? belowTop + 1 : 1;
        floorTop = floorBase + count - 1;
    }
}
inline bool FloorsTouch(int count, int floorBase, int floorTop, int otherCount, int otherBase, int otherTop) {
    return count >= 1 && otherCount >= 1 && otherBase <= floorTop && otherTop >= floorBase;
}

BlockType FloorBlockType(int windowsStartAtFloor, WindowMode windowMode, bool noWindowsInMulticolor,
                         int bracketFloor, int baseFloor, bool isMulticolor);
inline constexpr int BasicBlockPoints = 10;
inline constexpr int WindowMultiply = 2;
int HeightPoints(HeightPointMode mode, const std::vector<int>& heightPoints, int height);
// The booking entry of the n-th grown block of a round (from 1); later blocks book into the last.
inline int BookingEntry(int growCount) {
    return growCount < 1 ? 0 : growCount > 4 ? 3 : growCount - 1;
}

}  // namespace hr::rules
