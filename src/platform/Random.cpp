// Seeded random source.
#include "platform/Random.h"

namespace hr {
namespace {
std::uint64_t gSeed = 5489u;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(gSeed);
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    gSeed = seed;
    Gen().seed(seed);
}
std::uint64_t Random::CurrentSeed() {
    return gSeed;
}
std::mt19937_64& Random::Engine() {
    return Gen();
}

int Random::Range(int a, int b) {
    if (b < a) return a;
    std::uniform_int_distribution<int> d(a, b);
    return d(Gen());
}

float Random::Value(float a, float b) {
    if (b <= a) return a;
    std::uniform_real_distribution<float> d(a, b);
    return d(Gen());
}

}  // namespace hr
