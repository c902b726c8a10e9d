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
// few steps, so a pixel "agrees" when no channel differs by more than kChannelSteps. The
// GL renderer draws the sides of convex polygons without the software renderer's
// anti-aliasing, and glyph and picture sides land on pixels with other rounding, so a
// few pixels along sides may differ more: at most kOutlierShare of them. A fault (a
// missing draw, a wrong colour, a clip not applied, the grey lost) changes whole areas
// and exceeds both.
struct Difference {
    static constexpr int kChannelSteps = 8;
    static constexpr double kOutlierShare = 0.01;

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
