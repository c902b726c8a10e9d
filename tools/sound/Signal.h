#pragma once

// Mono sample buffers at one fixed rate, and the level arithmetic every sound goes through.

#include <cstddef>
#include <vector>

namespace sound {

constexpr int kSampleRate = 44100;

// Samples in [-1, 1] at kSampleRate.
using Samples = std::vector<float>;

[[nodiscard]] inline std::size_t sampleCount(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

[[nodiscard]] inline Samples silence(double seconds) {
    return Samples(sampleCount(seconds));
}

// Peak and loudness of a buffer. `loudest` is the RMS of its loudest 50 ms window, the
// figure effects are matched on: a short click and a long chime then sound equally loud.
struct Level {
    float peak = 0;
    float rms = 0;
    float loudest = 0;
    double seconds = 0;
};
[[nodiscard]] Level measure(const Samples& samples);

// Scales the buffer so that its loudest window reaches `loudness`, but never lets the peak
// pass `ceiling` (linear amplitudes). A silent buffer stays silent.
void normalise(Samples& samples, float loudness, float ceiling);

// Short fades at both ends so that no sound starts or stops on a step, then cuts the tail
// once it stays below -66 dBFS.
void finishEffect(Samples& samples);

// Adds a buffer rendered past the loop's end back onto its start, so that notes ringing
// over the loop point continue seamlessly into the next pass. `loopLength` in samples.
[[nodiscard]] Samples foldLoop(const Samples& rendered, std::size_t loopLength);

// A soft echo on a looping buffer: each repeat `delaySeconds` later, `feedback` quieter and
// darker; repeats wrap round the loop, so the result still loops seamlessly.
void loopEcho(Samples& loop, double delaySeconds, float feedback, float wet);

} // namespace sound
