// Piece making and the preset shuffle.
#include "rules/Production.h"

#include <algorithm>
#include <array>

namespace hr::rules {

namespace {
// Draws the colours and block counts of pieces and reorders the presets. A ColorSet holds the
// colours still open to one building: the makers draw an index into its live part, then remove the
// colour taken. The random source comes from the caller, so the number and order of Range calls
// here shift what every later draw from it yields.
constexpr std::array<BlockColor, 4> kAllColors = {BlockColor::R, BlockColor::B, BlockColor::G, BlockColor::Y};

// Colours still free for a building, in the fixed order, without allocating.
struct ColorSet {
    std::array<BlockColor, 4> colors = kAllColors;
    int size = 4;
    // Closes the gap in place and keeps the order: removing G leaves R, B, Y and size 3. Slots
    // from size on are stale and must not be read.
    void Remove(BlockColor color) {
        int w = 0;
        for (int i = 0; i < size; ++i)
            if (colors[static_cast<size_t>(i)] != color)
                colors[static_cast<size_t>(w++)] = colors[static_cast<size_t>(i)];
        size = w;
    }
};
}  // namespace

void MakePresetPiece(const PresetLine& preset, RandomSource& random, Piece& out) {
    out.brackets.clear();
    out.bomb = preset.isSmartBomb;
    if (out.bomb) return;
    ColorSet candidates;
    // Named colours go first, later ones included, so the "?" in "?,AA" cannot draw R.
    for (const PresetBracket& bracket : preset.brackets)
        if (bracket.color != BlockColor::Any) candidates.Remove(bracket.color);
    for (const PresetBracket& bracket : preset.brackets) {
        BlockColor color = bracket.color;
        if (color == BlockColor::Any) {
            // More "?" brackets than free colours: the extra ones repeat a colour the line already uses.
            const ColorSet pool = candidates.size == 0 ? ColorSet{} : candidates;
            color = pool.colors[static_cast<size_t>(random.Range(0, pool.size - 1))];
        }
        candidates.Remove(color);
        out.brackets.push_back({color, bracket.blockCount});
    }
}

PresetBracket MakeRandomBracket(const BlockColor* colors, int colorCount, int minBlocks, int maxBlocks,
                                RandomSource& random) {
    const BlockColor color = colors[random.Range(0, colorCount - 1)];
    return {color, random.Range(minBlocks, maxBlocks)};
}

void MakeRandomPiece(int minBrackets, int maxBrackets, int minBlocks, int maxBlocks, RandomSource& random,
                     Piece& out) {
    out.bomb = false;
    out.brackets.clear();
    maxBrackets = std::min(maxBrackets, 4);
    const int count = random.Range(minBrackets, maxBrackets);
    ColorSet candidates;
    // With minBrackets 5 the capped range is reversed and Range returns 5; the size test then ends
    // the loop after four colours.
    for (int i = 0; i < count && candidates.size > 0; ++i) {
        const PresetBracket bracket =
            MakeRandomBracket(candidates.colors.data(), candidates.size, minBlocks, maxBlocks, random);
        out.brackets.push_back(bracket);
        candidates.Remove(bracket.color);
    }
}

void ShuffleOrder(std::vector<int>& order, std::vector<int>& scratch, RandomSource& random) {
    scratch.clear();
    // With {0, 1, 2} and drawn indices 1, 1, 0 the new order is 1, 2, 0.
    while (!order.empty()) {
        const int index = random.Range(0, static_cast<int>(order.size()) - 1);
        scratch.push_back(order[static_cast<size_t>(index)]);
        order.erase(order.begin() + index);
    }
    std::swap(order, scratch);
}

}  // namespace hr::rules
