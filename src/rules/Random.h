// The random source of the rules: a 64-bit Mersenne Twister (fully specified by the standard) with our
// own mapping from raw draws to integers, so every standard library and every build draws alike. The
// mapping is the one libstdc++ uses for std::uniform_int_distribution over a 64-bit engine, which keeps
// the pieces of every seed as they were on the desktop.
#pragma once
#include <cstdint>
#include <random>

namespace hr::rules {

class RandomSource {
public:
    static constexpr std::uint64_t DefaultSeed = 5489u;

    explicit RandomSource(std::uint64_t seed = DefaultSeed) : _engine(seed), _seed(seed) {}

    void Seed(std::uint64_t seed) {
        _seed = seed;
        _draws = 0;
        _engine.seed(seed);
    }
    std::uint64_t CurrentSeed() const { return _seed; }
    std::uint64_t Next() {
        ++_draws;
        return _engine();
    }
    // Raw draws since the last Seed: with the seed, a position in the stream that replays, the daily
    // city and undo come back to.
    std::uint64_t Draws() const { return _draws; }
    void Restore(std::uint64_t seed, std::uint64_t draws) {
        Seed(seed);
        _engine.discard(draws);
        _draws = draws;
    }
    // Uniform integer in [a, b], both included; a when b < a (without a draw).
    int Range(int a, int b);

private:
    std::mt19937_64 _engine;
    std::uint64_t _seed;
    std::uint64_t _draws = 0;
};

}  // namespace hr::rules

namespace hr {

// The one stream the whole game draws from (the audio set, then the pieces), seeded by the app.
class Random {
public:
    static rules::RandomSource& Shared();
    static void Seed(std::uint64_t seed) { Shared().Seed(seed); }
    static std::uint64_t CurrentSeed() { return Shared().CurrentSeed(); }
    static int Range(int a, int b) { return Shared().Range(a, b); }
    static std::uint64_t Draws() { return Shared().Draws(); }
    static void Restore(std::uint64_t seed, std::uint64_t draws) { Shared().Restore(seed, draws); }
};

}  // namespace hr
