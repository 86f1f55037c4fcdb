// The production line's draws as plain data: pieces from preset lines ("?" brackets coloured), random
// pieces and the preset shuffle. The core's game and the scene's production line both make their
// pieces here, so a seed gives the same pieces in both.
#pragma once
#include <vector>

#include "rules/Preset.h"
#include "rules/Random.h"

namespace hr::rules {

struct Piece {
    bool bomb = false;
    std::vector<PresetBracket> brackets;  // bottom first
};

// A preset line's piece: each "?" bracket takes a colour drawn among the four that the line does not
// name and no earlier bracket took (among all four when none is left).
void MakePresetPiece(const PresetLine& preset, RandomSource& random, Piece& out);
// minBrackets to maxBrackets (at most 4) brackets of distinct colours, minBlocks to maxBlocks each.
void MakeRandomPiece(int minBrackets, int maxBrackets, int minBlocks, int maxBlocks, RandomSource& random,
                     Piece& out);
// One bracket: a colour drawn among `colors`, then its block count.
PresetBracket MakeRandomBracket(const BlockColor* colors, int colorCount, int minBlocks, int maxBlocks,
                                RandomSource& random);
// A new order: an index drawn among the entries left moves to the end of the new order, until none is
// left; every order is equally likely. `scratch` keeps its capacity for the next shuffle.
void ShuffleOrder(std::vector<int>& order, std::vector<int>& scratch, RandomSource& random);

}  // namespace hr::rules
