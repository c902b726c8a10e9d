/*
 * Measures, scales and finishes sample buffers, and wraps looping ones round without a seam.
 * Loudness comes from a running sum of squares over a sliding window, and normalise derives its
 * single gain from that measurement. The loop functions index modulo the loop length, so sound
 * running past the end lands on the start. No state is kept between calls.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace sound {

Level measure(const Samples& samples) {
    Level level;
    level.seconds = static_cast<double>(samples.size()) / kSampleRate;
    if (samples.empty()) {
        return level;
    }
    double sum = 0;
    for (const float s : samples) {
        level.peak = std::max(level.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    level.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));

    // Sliding 50 ms window; shorter buffers count as one window of their own length.
    const std::size_t window = std::min(samples.size(), sampleCount(0.05));
    double windowSum = 0;
    double loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        windowSum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) {
            windowSum -= static_cast<double>(samples[i - window]) * samples[i - window];
        }
        // Only full windows count: at 2205 samples each, the first comparison comes at i = 2204.
        if (i + 1 >= window) {
            loudest = std::max(loudest, windowSum);
        }
    }
    level.loudest = static_cast<float>(std::sqrt(std::max(0.0, loudest) / window));
    return level;
}

void normalise(Samples& samples, float loudness, float ceiling) {
    const Level level = measure(samples);
    if (level.peak <= 0) {
        return;
    }
    // The smaller gain wins, so the ceiling beats the loudness. With loudest 0.1, peak 0.5,
    // loudness 0.2 and ceiling 0.8, the choice is 2 or 1.6, and the loudest window ends at 0.16.
    const float gain = std::min(loudness / level.loudest, ceiling / level.peak);
    for (float& s : samples) {
        s *= gain;
    }
}

void finishEffect(Samples& samples) {
    const float floor = std::pow(10.0f, -66.0f / 20.0f);
    std::size_t end = samples.size();
    // Scanning from the back keeps quiet gaps inside the sound. Trimming has to precede the
    // fade-out, which is anchored to the final last sample.
    while (end > 0 && std::fabs(samples[end - 1]) < floor) {
        --end;
    }
    samples.resize(end);

    const std::size_t fadeIn = std::min(samples.size(), sampleCount(0.002));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    const std::size_t fadeOut = std::min(samples.size(), sampleCount(0.012));
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

Samples foldLoop(const Samples& rendered, std::size_t loopLength) {
    Samples loop(loopLength);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        loop[i % loopLength] += rendered[i];
    }
    return loop;
}

void loopEcho(Samples& loop, double delaySeconds, float feedback, float wet) {
    const std::size_t n = loop.size();
    const std::size_t delay = sampleCount(delaySeconds) % n;
    if (n == 0 || delay == 0) {
        return;
    }
    // Darken the echoes with a one-pole low-pass run twice round the loop, so that its
    // state at the loop point is the one it would have in an endless loop.
    Samples dark(n);
    float state = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            state += 0.25f * (loop[i] - state);
            dark[i] = state;
        }
    }
    Samples echoes(n);
    float gain = wet;
    // Each round is one echo, until the gain drops to 1e-4; this ends only if feedback is below 1.
    // Wet 0.3 and feedback 0.5 give 12 echoes.
    for (std::size_t shift = delay; gain > 1e-4f; shift += delay, gain *= feedback) {
        for (std::size_t i = 0; i < n; ++i) {
            echoes[(i + shift) % n] += gain * dark[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        loop[i] += echoes[i];
    }
}

} // namespace sound
