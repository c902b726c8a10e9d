/*
 * Fills one random rectangle twice with fillContours(), from four corners and from five, and
 * compares the return values, the pixels and the stencils. A round repeats this for three kinds of
 * target: 0 is plain, 1 has a clip mask and 2 writes a stencil.
 */
#include "engine/render/PolygonRasterizer.h"

#include "engine/render/Framebuffer.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace {

// Rectangles along the axes are filled row by row; the same rectangle given with a fifth,
// collinear corner goes through the general scanline fill. Both must give the same bytes,
// at random fractional sides, colours and targets (plain, clipped, writing a stencil).
TEST(PolygonRasterizer, RectanglesAlongTheAxesCoverWhatTheScanlineFillCovers) {
    // The seed differs from run to run; the trace prints it with a failure, so that the same
    // rectangles can be made again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Sides reach ten pixels past the 64-pixel target in both directions, so rectangles get cut at
    // its bounds or miss it.
    std::uniform_real_distribution<float> coordinate(-10, 74);
    std::uniform_int_distribution<int> byte(0, 255);
    constexpr int kSize = 64;
    std::vector<std::uint8_t> clip(std::size_t(kSize) * kSize);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        // 7919 is no multiple of 3, so one pixel in three is masked out. As 64 leaves 1 when
        // divided by 3, the holes shift one column left per row.
        clip[i] = (i * 7919) % 3 == 0 ? 0 : 255;
    }
    for (int round = 0; round < 300; ++round) {
        // The sides are not sorted: x0 may exceed x1, which turns the winding round.
        float x0 = coordinate(random), x1 = coordinate(random);
        float y0 = coordinate(random), y1 = coordinate(random);
        if (round % 5 == 0) {
            x0 = std::round(x0); // whole-pixel sides as panels have
            y1 = std::round(y1);
        }
        const std::uint8_t alpha = std::uint8_t(byte(random));
        const std::uint32_t color =
            Framebuffer::premultiply(std::uint8_t(byte(random)), std::uint8_t(byte(random)),
                                     std::uint8_t(byte(random)), alpha);
        const std::vector<std::vector<Vec2>> rectangle{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
        const std::vector<std::vector<Vec2>> fivePoints{
            {{x0, y0}, {(x0 + x1) / 2, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
        for (int kind = 0; kind < 3; ++kind) {
            Framebuffer fast(kSize, kSize);
            Framebuffer general(kSize, kSize);
            fast.clear(20, 90, 160, 255);
            general.clear(20, 90, 160, 255);
            std::vector<std::uint8_t> fastStencil(clip.size(), 0);
            std::vector<std::uint8_t> generalStencil(clip.size(), 0);
            // The target holds pointers into the buffers passed in, so these must outlive the
            // fill.
            auto target = [&](Framebuffer& picture, std::vector<std::uint8_t>& stencil) {
                RasterTarget t;
                t.pixels = picture.data();
                t.width = kSize;
                t.height = kSize;
                t.bounds = {0, 0, kSize, kSize};
                t.clipMask = kind == 1 ? clip.data() : nullptr;
                t.stencil = kind == 2 ? stencil.data() : nullptr;
                return t;
            };
            EXPECT_EQ(fillContours(target(fast, fastStencil), rectangle, color),
                      fillContours(target(general, generalStencil), fivePoints, color));
            ASSERT_TRUE(std::equal(fast.data(), fast.data() + kSize * kSize, general.data()))
                << "round " << round << " kind " << kind << ": " << x0 << " " << y0 << " " << x1
                << " " << y1;
            ASSERT_EQ(fastStencil, generalStencil) << "round " << round;
        }
    }
}

} // namespace
