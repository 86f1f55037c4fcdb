// The game's one source of random draws: a seeded uniform integer generator, draws inclusive at both ends.
// Every draw of the engine is counted, so a position in the sequence is a seed and a count, which the
// replays, the daily city and the saved game can write down and come back to.
#pragma once
#include <cstdint>
#include <random>

namespace hr {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Engine draws since the last Seed or Restore.
    static std::uint64_t Draws();
    // Seeds and skips `draws` engine draws: the sequence continues as it did at that position.
    static void Restore(std::uint64_t seed, std::uint64_t draws);
    // Uniform integer in [a, b]; returns a when b < a.
    static int Range(int a, int b);
    // Uniform float in [a, b).
    static float Value(float a = 0.0f, float b = 1.0f);
};

}  // namespace hr
