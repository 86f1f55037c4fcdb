// Piece making and the preset shuffle.
#include "rules/Production.h"

#include <algorithm>
#include <array>

namespace hr::rules {

namespace {
constexpr std::array<BlockColor, 4> kAllColors = {BlockColor::R, BlockColor::B, BlockColor::G, BlockColor::Y};

// Colours still free for a building, in the fixed order, without allocating.
struct ColorSet {
    std::array<BlockColor, 4> colors = kAllColors;
    int size = 4;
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
    for (int i = 0; i < count && candidates.size > 0; ++i) {
        const PresetBracket bracket =
            MakeRandomBracket(candidates.colors.data(), candidates.size, minBlocks, maxBlocks, random);
        out.brackets.push_back(bracket);
        candidates.Remove(bracket.color);
    }
}

void ShuffleOrder(std::vector<int>& order, std::vector<int>& scratch, RandomSource& random) {
    // Each draw takes the index-th of the entries not taken yet, in their order, as erasing it from the
    // list would; a Fenwick tree of the ones left finds it in O(log n) instead of O(n). scratch holds
    // the tree (1 to n) and then the drawn order, so a reused scratch allocates nothing.
    const size_t n = order.size();
    scratch.assign(2 * n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        scratch[i] += 1;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) scratch[parent] += scratch[i];
    }
    size_t highBit = 1;
    while (highBit * 2 <= n) highBit *= 2;
    for (size_t left = n; left > 0; --left) {
        int remaining = random.Range(0, static_cast<int>(left) - 1);
        size_t at = 0;
        for (size_t step = highBit; step > 0; step /= 2) {
            const size_t next = at + step;
            if (next <= n && scratch[next] <= remaining) {
                at = next;
                remaining -= scratch[next];
            }
        }
        scratch[n + 1 + (n - left)] = order[at];
        for (size_t i = at + 1; i <= n; i += i & (~i + 1)) scratch[i] -= 1;
    }
    std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(n) + 1, scratch.end(), order.begin());
}

}  // namespace hr::rules
