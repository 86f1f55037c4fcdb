// Raw 64-bit draws to integers in a range: Lemire's multiply-and-reject, exactly as libstdc++ does it.
#include "rules/Random.h"

namespace hr::rules {
namespace {
// High and low halves of the 128-bit product, without relying on a 128-bit type (wasm has none
// everywhere).
void Multiply(std::uint64_t x, std::uint64_t y, std::uint64_t& high, std::uint64_t& low) {
    const std::uint64_t xl = x & 0xffffffffu, xh = x >> 32;
    const std::uint64_t yl = y & 0xffffffffu, yh = y >> 32;
    const std::uint64_t ll = xl * yl, lh = xl * yh, hl = xh * yl, hh = xh * yh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    low = (middle << 32) | (ll & 0xffffffffu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}
}  // namespace

int RandomSource::Range(int a, int b) {
    if (b < a) return a;
    // At most 2^32 values, so the range always fits and the engine's full 64 bits are scaled down.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1u;
    std::uint64_t high = 0, low = 0;
    Multiply(Next(), range, high, low);
    if (low < range) {
        const std::uint64_t threshold = (0u - range) % range;
        while (low < threshold) Multiply(Next(), range, high, low);
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(high));
}

}  // namespace hr::rules

namespace hr {

rules::RandomSource& Random::Shared() {
    static rules::RandomSource source;
    return source;
}

}  // namespace hr
