// Fuzz target for the tutorial's grid file reader: any text yields fields on the board only, each
// listed once, each marked by an 'x' at its row and column of the text.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "tutorial/TutorialSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::set<std::pair<int, int>> seen;
    for (const hr::GridPosition& p : hr::TutorialSetup::ParseGrid(text)) {
        if (p.Row < 0 || p.Row > 4 || p.Column < 0 || p.Column > 4) __builtin_trap();
        if (!seen.insert({p.Row, p.Column}).second) __builtin_trap();
        // The mark sits at column c of line r.
        std::size_t start = 0;
        for (int r = 0; r < p.Row; ++r) start = text.find('\n', start) + 1;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t at = start + static_cast<std::size_t>(p.Column);
        if (at >= end || text[at] != 'x') __builtin_trap();
    }
    return 0;
}
