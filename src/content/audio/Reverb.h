// A small stereo room: parallel damped comb filters into series all-pass filters (the classic
// Schroeder design), different lengths left and right for width; and a ping-pong echo. Both run a
// block at a time with no allocation after construction, so the mixer can use them as music plays.
#pragma once
#include <cstddef>
#include <vector>

namespace hr {

class SynthBuffer;

class Reverb {
public:
    // size: 0 to 1 (decay), damping: 0 to 1 (darker tails), sampleRate of the buffers processed.
    Reverb(float size, float damping, int sampleRate);
    // Adds the wet room sound of the buffer to itself.
    void Process(SynthBuffer& buffer, float wet);
    // The same over frames [begin, end) only; blocks in order give exactly the whole pass.
    void Process(SynthBuffer& buffer, float wet, long long begin, long long end);
    void Process(float* left, float* right, long long frames, float wet);
    // An empty room again.
    void Clear();

private:
    struct Comb {
        std::vector<float> line;
        int index = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        int index = 0;
    };
    float _feedback;
    float _damping;
    Comb _combs[2][4];
    AllPass _allPasses[2][2];
};

// A stereo echo: `seconds` apart, alternating sides, each repeat `feedback` times the last; the
// first repeat arrives on the left.
class Echo {
public:
    Echo(double seconds, float feedback, float wet, int sampleRate);
    void Process(float* left, float* right, long long frames);
    void Clear();

private:
    std::vector<float> _in, _tapLeft, _tapRight;  // the last `seconds` of each, as rings
    std::size_t _at = 0;
    float _feedback, _wet;
};

}  // namespace hr
