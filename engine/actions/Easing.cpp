/*
 * Turns linear progress into eased progress: apply() settles the end points and time reversal, and
 * forward() evaluates the chosen formula in double before the result is narrowed to float.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;

// Four parabolas of equal steepness, each shifted to its own lowest point. Neighbours meet at 1:
// at t = 1/2.75 the second arc gives 7.5625·(0.5/2.75)² + 0.75 = 1.
double bounceCurve(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

} // namespace

double Easing::forward(double t) const {
    switch (m_kind) {
    case Kind::Linear:
        return t;
    case Kind::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case Kind::SineOut:
        return std::sin(t * kPi / 2);
    case Kind::SineInOut:
        return (1 - std::cos(t * kPi)) / 2;
    case Kind::BackIn:
        return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Kind::BackOut: {
        // u runs from -1 to 0, which makes this 1 - backIn(1 - t) written out.
        double u = t - 1;
        return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Kind::ElasticOut: {
        // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. At t = 1
        // a period of 0.3 leaves about 1.0005, which apply() avoids by returning t itself.
        double period = m_period;
        return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
    }
    case Kind::BounceOut:
        return bounceCurve(t);
    }
    return t;
}

float Easing::apply(float t) const {
    // The formulas land within rounding of 0 and 1 at the ends; actions need them exact.
    if (t == 0 || t == 1) {
        return t;
    }
    // Reversed sineIn at t = 0.5 gives 1 - (1 - cos(π/4)), about 0.707, the same as sineOut.
    double value = m_timeReversed ? 1 - forward(1 - static_cast<double>(t)) : forward(t);
    return static_cast<float>(value);
}

} // namespace engine
