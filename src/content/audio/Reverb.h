// A small stereo room: parallel damped comb filters into series all-pass filters (the classic
// Schroeder design), different lengths left and right for width.
#pragma once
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
    std::vector<float> _pending[2];
};

}  // namespace hr
