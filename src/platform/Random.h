// The game's one source of random draws: a seeded uniform integer generator, draws inclusive at both ends.
#pragma once
#include <cstdint>
#include <random>

namespace hr {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Uniform integer in [a, b]; returns a when b < a.
    static int Range(int a, int b);
    // Uniform float in [a, b).
    static float Value(float a = 0.0f, float b = 1.0f);
    static std::mt19937_64& Engine();
};

}  // namespace hr
