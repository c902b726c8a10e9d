#include "Voices.h"

#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// Decays ring until they are 60 dB down: about seven time constants.
double ringLength(double decay) {
    return 7 * decay;
}

// Makes room for a note of `seconds` at `at` and returns its first sample.
std::size_t place(Samples& out, double at, double seconds) {
    const std::size_t first = sampleCount(at);
    const std::size_t end = first + sampleCount(seconds);
    if (out.size() < end) {
        out.resize(end);
    }
    return first;
}

// Raised-cosine rise over `attack` seconds: no corner at the start.
double rise(double t, double attack) {
    if (t >= attack) {
        return 1;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
}

// A struck envelope: a 3 ms rise, then exponential decay.
double struck(double t, double decay) {
    return rise(t, 0.003) * std::exp(-t / decay);
}

} // namespace

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

void add(Samples& out, double at, const Bell& bell) {
    const double seconds = ringLength(bell.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double index = bell.index * std::exp(-t / (0.4 * bell.decay));
        const double modulator = std::sin(kTwoPi * bell.hz * bell.ratio * t);
        const double tone = std::sin(kTwoPi * bell.hz * t + index * modulator);
        out[first + i] += static_cast<float>(bell.gain * struck(t, bell.decay) * tone);
    }
}

void add(Samples& out, double at, const Pluck& pluck) {
    const double seconds = ringLength(pluck.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double phase = kTwoPi * pluck.hz * t;
        const double index = pluck.index * std::exp(-t / pluck.brightness);
        const double tone = std::sin(phase + index * std::sin(phase));
        out[first + i] += static_cast<float>(pluck.gain * struck(t, pluck.decay) * tone);
    }
}

void add(Samples& out, double at, const Pad& pad) {
    const double seconds = pad.seconds + pad.release;
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    constexpr double kDetune[] = {0.9977, 1.0, 1.0023};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        double envelope = rise(t, pad.attack);
        if (t > pad.seconds) {
            envelope *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - pad.seconds) / pad.release);
        }
        double tone = 0.25 * std::sin(kTwoPi * 2 * pad.hz * t);
        for (const double d : kDetune) {
            tone += std::sin(kTwoPi * pad.hz * d * t) / 3;
        }
        out[first + i] += static_cast<float>(pad.gain * envelope * tone);
    }
}

void add(Samples& out, double at, const Blip& blip) {
    const double seconds = ringLength(blip.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double hz = blip.toHz + (blip.hz - blip.toHz) * std::exp(-t / blip.glide);
        phase += kTwoPi * hz * kDt;
        const double tone = std::sin(phase) + blip.second * std::sin(2 * phase);
        out[first + i] += static_cast<float>(blip.gain * struck(t, blip.decay) * tone);
    }
}

void add(Samples& out, double at, const Swish& swish) {
    const std::size_t first = place(out, at, swish.seconds);
    const std::size_t n = sampleCount(swish.seconds);
    Random random(swish.seed);
    Biquad band = Biquad::bandPass(swish.hz, swish.q);
    // Band-passed white noise is quiet for its peak: lift it by the band's narrowness.
    const double lift = std::sqrt(swish.q) * 2;
    const double fall = std::max(swish.seconds - swish.attack, kDt);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        if (i % 32 == 0) {
            const double progress = t / swish.seconds;
            band.retune(
                Biquad::bandPass(swish.hz * std::pow(swish.toHz / swish.hz, progress), swish.q));
        }
        double envelope = rise(t, swish.attack);
        if (t > swish.attack) {
            const double u = (t - swish.attack) / fall;
            envelope = (1 - u) * (1 - u);
        }
        const float filtered = band.process(random.noise());
        out[first + i] += static_cast<float>(swish.gain * lift * envelope * filtered);
    }
}

float Random::noise() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

double Random::between(double low, double high) {
    return low + (high - low) * (0.5 + 0.5 * static_cast<double>(noise()));
}

} // namespace sound
