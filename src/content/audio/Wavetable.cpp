// Wavetables built once, on first use (thread-safe statics: synthesis runs on a background thread).
#include "content/audio/Wavetable.h"

#include <cmath>

namespace hr {

// Fills one cycle of a waveform by adding up sines, and shares one constant table per shape, built
// when its accessor is first called. The factors after the sums bring the peaks back near 1.
Wavetable::Wavetable(Shape shape) {
    constexpr double kTwoPi = 6.283185307179586;
    // Runs one past the cycle: reading between entries 2047 and 2048 needs the end point.
    for (int i = 0; i <= Size; ++i) {
        double x = static_cast<double>(i) / Size;
        double v = 0.0;
        switch (shape) {
            case Shape::Sine:
                v = std::sin(kTwoPi * x);
                break;
            case Shape::Saw:
                // Harmonics fall faster than a true sawtooth's 1/h: the second has 0.39 instead of
                // 0.5.
                for (int h = 1; h <= 12; ++h) v += std::sin(kTwoPi * h * x) / h * std::exp(-0.12 * h);
                v *= 0.62;
                break;
            case Shape::Square:
                for (int h = 1; h <= 11; h += 2) v += std::sin(kTwoPi * h * x) / h * std::exp(-0.1 * h);
                v *= 1.05;
                break;
            case Shape::Triangle:
                // Odd harmonics with alternating signs, 1, -1/9, 1/25, which all add up at the
                // quarter cycle.
                for (int h = 1, s = 1; h <= 9; h += 2, s = -s) v += s * std::sin(kTwoPi * h * x) / (h * h);
                v *= 0.81;
                break;
        }
        _table[i] = static_cast<float>(v);
    }
}

const Wavetable& Wavetable::Sine() {
    static const Wavetable t(Shape::Sine);
    return t;
}
const Wavetable& Wavetable::SoftSaw() {
    static const Wavetable t(Shape::Saw);
    return t;
}
const Wavetable& Wavetable::SoftSquare() {
    static const Wavetable t(Shape::Square);
    return t;
}
const Wavetable& Wavetable::Triangle() {
    static const Wavetable t(Shape::Triangle);
    return t;
}

}  // namespace hr
