// One-cycle tables of the basic waveforms the synthesizer reads with linear interpolation: much
// cheaper than computing harmonics per sample, and band-limited so high notes do not alias.
#pragma once
#include <array>

namespace hr {

class Wavetable {
public:
    static constexpr int Size = 2048;

    // Sine; a soft sawtooth and a soft square (first harmonics only); a triangle.
    static const Wavetable& Sine();
    static const Wavetable& SoftSaw();
    static const Wavetable& SoftSquare();
    static const Wavetable& Triangle();

    // phase in cycles; any value, wrapped.
    float operator()(double phase) const {
        double p = phase - static_cast<double>(static_cast<long long>(phase));
        if (p < 0.0) p += 1.0;
        double x = p * Size;
        int i = static_cast<int>(x);
        float f = static_cast<float>(x - i);
        const float* t = _table.data() + i;
        return t[0] + (t[1] - t[0]) * f;
    }

    // The same for a phase already in [0, 1): no wrapping (the oscillators of long notes keep theirs there).
    float Unit(double phase) const {
        double x = phase * Size;
        int i = static_cast<int>(x);
        float f = static_cast<float>(x - i);
        const float* t = _table.data() + i;
        return t[0] + (t[1] - t[0]) * f;
    }

private:
    enum class Shape { Sine, Saw, Square, Triangle };
    explicit Wavetable(Shape shape);
    std::array<float, Size + 1> _table{};
};

}  // namespace hr
