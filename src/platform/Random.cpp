// Seeded random source with a counted position.
#include "platform/Random.h"

namespace hr {
namespace {
std::uint64_t gSeed = 5489u;
std::uint64_t gDraws = 0;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(gSeed);
    return gen;
}

// The distributions draw through this, so every engine call is counted whatever they ask for.
struct Counted {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()() {
        ++gDraws;
        return Gen()();
    }
};
}  // namespace

void Random::Seed(std::uint64_t seed) {
    gSeed = seed;
    gDraws = 0;
    Gen().seed(seed);
}
std::uint64_t Random::CurrentSeed() {
    return gSeed;
}
std::uint64_t Random::Draws() {
    return gDraws;
}
void Random::Restore(std::uint64_t seed, std::uint64_t draws) {
    Seed(seed);
    Gen().discard(draws);
    gDraws = draws;
}

int Random::Range(int a, int b) {
    if (b < a) return a;
    std::uniform_int_distribution<int> d(a, b);
    Counted engine;
    return d(engine);
}

float Random::Value(float a, float b) {
    if (b <= a) return a;
    std::uniform_real_distribution<float> d(a, b);
    Counted engine;
    return d(engine);
}

}  // namespace hr
