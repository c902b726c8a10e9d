#pragma once

// The instruments every sound is played on. Each voice adds one note into a buffer at a
// time in seconds, growing the buffer when the note rings past its end. Gains are linear
// amplitudes before the sound is normalised; decays are time constants in seconds.

#include "Signal.h"

#include <cstdint>

namespace sound {

// Frequency of a MIDI note number (69 is A4, 440 Hz).
[[nodiscard]] double noteHz(double midi);

// A struck metal tone: frequency modulation at an inharmonic ratio, whose brightness fades
// faster than the tone itself. Chimes, sparkles, coins.
struct Bell {
    double hz;
    double gain = 0.3;
    double decay = 0.4;
    double ratio = 3.5;
    double index = 1.2;
};

// A soft mallet or electric-piano note: modulation at the note's own frequency, dropping
// quickly so that only the onset is bright.
struct Pluck {
    double hz;
    double gain = 0.3;
    double decay = 0.3;
    double index = 1.5;
    double brightness = 0.06;
};

// A sustained tone of three slightly detuned sines and a quiet octave, with slow attack
// and release: chord beds.
struct Pad {
    double hz;
    double gain = 0.1;
    double seconds = 1;
    double attack = 0.3;
    double release = 0.6;
};

// A sine (with an optional second harmonic) whose pitch glides from hz towards toHz:
// pops, blips, bonks.
struct Blip {
    double hz;
    double toHz;
    double gain = 0.3;
    double decay = 0.03;
    double glide = 0.02;
    double second = 0;
};

// Band-passed noise whose centre sweeps from hz to toHz over `seconds`, rising for
// `attack` and falling away after: card slides, paper flicks, whooshes.
struct Swish {
    double hz;
    double toHz;
    double gain = 0.3;
    double seconds = 0.15;
    double attack = 0.02;
    double q = 1.5;
    std::uint32_t seed = 1;
};

void add(Samples& out, double at, const Bell& bell);
void add(Samples& out, double at, const Pluck& pluck);
void add(Samples& out, double at, const Pad& pad);
void add(Samples& out, double at, const Blip& blip);
void add(Samples& out, double at, const Swish& swish);

// A small deterministic generator for noise and for the placement of scattered notes.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    [[nodiscard]] float noise();
    // Uniform in [low, high).
    [[nodiscard]] double between(double low, double high);

private:
    std::uint32_t m_state;
};

} // namespace sound
