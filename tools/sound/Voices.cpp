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

// exp(-t / decay) at successive samples, by one multiplication each.
class Decay {
public:
    explicit Decay(double decay) : m_factor(std::exp(-kDt / decay)) {}
    double next() {
        const double value = m_value;
        m_value *= m_factor;
        return value;
    }

private:
    double m_value = 1;
    double m_factor;
};

// A struck envelope: a 3 ms rise, then exponential decay.
class Struck {
public:
    explicit Struck(double decay) : m_decay(decay) {}
    double next(double t) { return rise(t, 0.003) * m_decay.next(); }

private:
    Decay m_decay;
};

// cos and sin of a steadily turning phase, by rotation instead of a call per sample; over
// a note's length the rounding stays far below what the encoder keeps.
class Rotor {
public:
    explicit Rotor(double hz)
        : m_stepCos(std::cos(kTwoPi * hz * kDt)), m_stepSin(std::sin(kTwoPi * hz * kDt)) {}
    [[nodiscard]] double sin() const { return m_sin; }
    [[nodiscard]] double cos() const { return m_cos; }
    void advance() {
        const double c = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = c;
    }

private:
    double m_cos = 1, m_sin = 0;
    double m_stepCos, m_stepSin;
};

// sin(carrier + x) for a phase modulation x; small modulations (most of a note, once its
// brightness has faded) take a short series instead of two calls.
double modulated(const Rotor& carrier, double x) {
    double s, c;
    if (std::fabs(x) < 0.02) {
        const double x2 = x * x;
        s = x * (1 - x2 / 6);
        c = 1 - x2 / 2 * (1 - x2 / 12);
    } else {
        s = std::sin(x);
        c = std::cos(x);
    }
    return carrier.sin() * c + carrier.cos() * s;
}

} // namespace

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

void add(Samples& out, double at, const Bell& bell) {
    const double seconds = ringLength(bell.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    Rotor carrier(bell.hz), modulator(bell.hz * bell.ratio);
    Decay index(0.4 * bell.decay);
    Struck envelope(bell.decay);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double tone = modulated(carrier, bell.index * index.next() * modulator.sin());
        out[first + i] += static_cast<float>(bell.gain * envelope.next(t) * tone);
        carrier.advance();
        modulator.advance();
    }
}

void add(Samples& out, double at, const Pluck& pluck) {
    const double seconds = ringLength(pluck.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    Rotor carrier(pluck.hz);
    Decay index(pluck.brightness);
    Struck envelope(pluck.decay);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double tone = modulated(carrier, pluck.index * index.next() * carrier.sin());
        out[first + i] += static_cast<float>(pluck.gain * envelope.next(t) * tone);
        carrier.advance();
    }
}

void add(Samples& out, double at, const Pad& pad) {
    const double seconds = pad.seconds + pad.release;
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    Rotor octave(2 * pad.hz);
    Rotor voices[] = {Rotor(pad.hz * 0.9977), Rotor(pad.hz), Rotor(pad.hz * 1.0023)};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        double envelope = rise(t, pad.attack);
        if (t > pad.seconds) {
            envelope *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - pad.seconds) / pad.release);
        }
        double tone = 0.25 * octave.sin();
        octave.advance();
        for (Rotor& voice : voices) {
            tone += voice.sin() / 3;
            voice.advance();
        }
        out[first + i] += static_cast<float>(pad.gain * envelope * tone);
    }
}

void add(Samples& out, double at, const Blip& blip) {
    const double seconds = ringLength(blip.decay);
    const std::size_t first = place(out, at, seconds);
    const std::size_t n = sampleCount(seconds);
    double phase = 0;
    Decay glide(blip.glide);
    Struck envelope(blip.decay);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double hz = blip.toHz + (blip.hz - blip.toHz) * glide.next();
        phase += kTwoPi * hz * kDt;
        const double tone = std::sin(phase) + blip.second * std::sin(2 * phase);
        out[first + i] += static_cast<float>(blip.gain * envelope.next(t) * tone);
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
