#pragma once

// Level figures of decoded mono samples, worked out independently of the generator.

#include <cstddef>
#include <vector>

struct SoundLevels {
    float peak = 0;
    // RMS of the loudest 50 ms window: how loud the sound seems.
    float loudest = 0;
    // Share of the energy above about 7 kHz: hiss and buzz make it large.
    double highShare = 0;
};

[[nodiscard]] SoundLevels soundLevels(const std::vector<float>& samples, long rate);

// RMS of samples [first, first + count).
[[nodiscard]] float rmsOf(const std::vector<float>& samples, std::size_t first, std::size_t count);
