#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Framebuffer.h"

#include <cstddef>
#include <string>

namespace testing_support {

// How far two pictures of one size are apart, channel by channel (premultiplied bytes).
//
// The tolerance between the software and the GL renderer: rounding of the bilinear
// filter (8-bit weights against the GPU's), of tint and of blending moves a channel by a
// few steps (at most 8 on every screen of the game, mean under 1), so a pixel "agrees"
// when no channel differs by more than kChannelSteps. Where two pictures meet inside a
// pixel (the seams of nine-slice panels) the two round the shared pixel differently, so
// a few pixels may differ more: at most kOutlierShare of them (a screen of the game
// has at most about 0.05 %). A fault (a missing or moved draw, a wrong colour or
// opacity, a clip not applied, the grey lost) changes whole areas and exceeds both.
struct Difference {
    static constexpr int kChannelSteps = 8;
    static constexpr double kOutlierShare = 0.001;

    std::size_t pixels = 0;
    std::size_t outliers = 0; // pixels with a channel more than kChannelSteps apart
    int largest = 0;          // largest channel difference
    double mean = 0;          // mean channel difference
    bool sizesDiffer = false;

    [[nodiscard]] bool withinTolerance() const {
        return !sizesDiffer && double(outliers) <= kOutlierShare * double(pixels);
    }
    [[nodiscard]] std::string describe() const;
};

[[nodiscard]] Difference compare(const engine::Framebuffer& a, const engine::Framebuffer& b);

// Pixels that differ from a straight colour, to check that a picture shows something.
[[nodiscard]] std::size_t changedFromClear(const engine::Framebuffer& picture,
                                           engine::Color4 clear);

} // namespace testing_support
