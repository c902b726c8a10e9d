/*
 * Measures decoded samples with plain arithmetic and keeps nothing between calls. soundLevels goes
 * over the samples three times: for the peak, for the loudest short window, and through a filter
 * that compares high-frequency energy with the total. rmsOf is separate and averages one chosen
 * stretch.
 */
#include "SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SoundLevels soundLevels(const std::vector<float>& samples, long rate) {
    SoundLevels levels;
    if (samples.empty() || rate <= 0) {
        return levels;
    }
    for (const float s : samples) {
        levels.peak = std::max(levels.peak, std::fabs(s));
    }
    const std::size_t window = std::min<std::size_t>(samples.size(), rate / 20);
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) {
            // Taking out the sample that leaves the window keeps the sum current without adding
            // the window up again. At 44100 Hz the window is 2205 samples, so sample 2205 pushes
            // out sample 0.
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        }
        if (i + 1 >= window) {
            loudest = std::max(loudest, sum);
        }
    }
    levels.loudest = static_cast<float>(std::sqrt(std::max(0.0, loudest) / window));

    // Two cascaded one-pole high-passes at 7 kHz (12 dB per octave).
    const double k = std::exp(-2 * std::numbers::pi * 7000.0 / static_cast<double>(rate));
    double x1 = 0, y1 = 0, z1 = 0, w1 = 0, total = 0, high = 0;
    for (const float s : samples) {
        const double y = k * (y1 + s - x1);
        x1 = s;
        y1 = y;
        const double w = k * (w1 + y - z1);
        z1 = y;
        w1 = w;
        total += static_cast<double>(s) * s;
        high += w * w;
    }
    levels.highShare = total > 0 ? high / total : 0;
    return levels;
}

float rmsOf(const std::vector<float>& samples, std::size_t first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = first; i < first + count && i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    // Divides by the count asked for, so positions past the end weigh in as silence.
    return count > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0;
}
