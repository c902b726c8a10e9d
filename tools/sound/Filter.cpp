/*
 * Turns a corner frequency and q into normalised biquad coefficients and runs samples through them
 * one at a time. Each factory returns a filter with zeroed history, while retune swaps the
 * coefficients of a running filter and leaves its history alone.
 */
#include "Filter.h"

#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

struct Coefficients {
    double cosW, alpha;
};

Coefficients coefficients(double hz, double q) {
    // Keep the corner below Nyquist so that sweeps cannot make the filter unstable.
    const double w = 2 * std::numbers::pi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    // A larger q gives a smaller alpha and so a sharper response; q must not be zero.
    return {std::cos(w), std::sin(w) / (2 * q)};
}

} // namespace

Biquad Biquad::lowPass(double cutoffHz, double q) {
    const auto [c, alpha] = coefficients(cutoffHz, q);
    // Dividing every coefficient by a0 here spares process a division per sample.
    const double a0 = 1 + alpha;
    Biquad f;
    f.m_b0 = (1 - c) / 2 / a0;
    f.m_b1 = (1 - c) / a0;
    f.m_b2 = f.m_b0;
    f.m_a1 = -2 * c / a0;
    f.m_a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highPass(double cutoffHz, double q) {
    const auto [c, alpha] = coefficients(cutoffHz, q);
    const double a0 = 1 + alpha;
    Biquad f;
    f.m_b0 = (1 + c) / 2 / a0;
    f.m_b1 = -(1 + c) / a0;
    f.m_b2 = f.m_b0;
    f.m_a1 = -2 * c / a0;
    f.m_a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::bandPass(double centreHz, double q) {
    const auto [c, alpha] = coefficients(centreHz, q);
    const double a0 = 1 + alpha;
    Biquad f;
    f.m_b0 = alpha / a0;
    f.m_b1 = 0;
    f.m_b2 = -alpha / a0;
    f.m_a1 = -2 * c / a0;
    f.m_a2 = (1 - alpha) / a0;
    return f;
}

void Biquad::retune(const Biquad& shape) {
    m_b0 = shape.m_b0;
    m_b1 = shape.m_b1;
    m_b2 = shape.m_b2;
    m_a1 = shape.m_a1;
    m_a2 = shape.m_a2;
}

float Biquad::process(float x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older slots shift first, because m_x1 and m_y1 are overwritten right after.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return static_cast<float>(y);
}

} // namespace sound
