// The synthesizer's instruments: each renders one note (or hit) additively into a stereo buffer.
// Times are in seconds from the start of the buffer; everything runs at the clips' sample rate.
#pragma once
#include <cstdint>

namespace hr {

class SynthBuffer;

namespace instruments {

constexpr int SampleRate = 48000;

struct Note {
    double start = 0.0;   // seconds
    double length = 0.5;  // held seconds (the release rings on after it)
    float frequency = 440.0f;
    float velocity = 1.0f;
    float pan = 0.0f;
};

float MidiToFrequency(double midi);

// Soft detuned sawtooth pad through a low pass; brightness 0 (dark) to 1.
void Pad(SynthBuffer& out, const Note& note, float brightness, float attack = 0.35f);
// Round FM bass with a plucked start.
void Bass(SynthBuffer& out, const Note& note);
// Electric piano: FM at ratio 1 with a short metallic tine.
void EPiano(SynthBuffer& out, const Note& note);
// Inharmonic FM bell; decay in seconds.
void Bell(SynthBuffer& out, const Note& note, float decay = 1.2f, float ratio = 3.5f, float index = 2.5f);
// Plucked string (Karplus-Strong); brightness 0 to 1.
void Pluck(SynthBuffer& out, const Note& note, float brightness, std::uint32_t seed);
// Singing lead: soft square and triangle with delayed vibrato; glide in semitones over the note.
void Lead(SynthBuffer& out, const Note& note, float glide = 0.0f);

// Drums and noises.
void Kick(SynthBuffer& out, double start, float velocity);
void Snare(SynthBuffer& out, double start, float velocity, std::uint32_t seed);
void Hat(SynthBuffer& out, double start, float velocity, float decay, float pan, std::uint32_t seed);
void Tom(SynthBuffer& out, double start, float frequency, float velocity, float pan);
// Band-passed noise swelling in and out while its centre moves from one frequency to another.
void NoiseSweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float q,
                float velocity, float pan, std::uint32_t seed);
// Low-passed noise burst with a falling cutoff (explosions, impacts).
void NoiseBurst(SynthBuffer& out, double start, double decay, float fromHz, float toHz, float velocity,
                std::uint32_t seed);
// A sine whose pitch falls (or rises) exponentially: thumps, whoops.
void Sweep(SynthBuffer& out, double start, double length, float fromHz, float toHz, float decay,
           float velocity, float pan = 0.0f);

}  // namespace instruments
}  // namespace hr
