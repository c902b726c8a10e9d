/*
 * Gives rendering tests a private folder for generated pictures and a way to compare canvas pixels
 * with expected colours. A test writes its input with one of the PNG helpers, draws it on a
 * canvas, reads pixels back as straight colours and compares them within a tolerance; the stream
 * operator makes a mismatch readable in the failure message.
 */
#pragma once

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageCache.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/RasterCanvas.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Framebuffer::Rgba& c) {
    // The casts make channels print as numbers; a byte-sized channel would stream as a character.
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}
} // namespace engine

// A temporary folder for generated pictures, and helpers to look at a canvas's pixels.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps simultaneous runs of the same test apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran-render-" + std::to_string(seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // The cache is shared by the whole process, so it is emptied to keep pictures from
        // reaching the next test.
        engine::ImageCache::instance().clear();
        std::error_code ignored;
        // The error_code overload reports a failed deletion without throwing, so leftovers do not
        // fail the test.
        std::filesystem::remove_all(m_dir, ignored);
    }

    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

    // Writes a PNG whose pixel (x, y) (top-left origin) has colour(x, y), returns its path.
    std::string makePng(const std::string& name, int width, int height,
                        const std::function<engine::Color4(int, int)>& colour) {
        std::vector<std::uint8_t> rgba;
        // Row by row, four bytes a pixel: with width 3, pixel (1, 2) starts at byte 4 * (2 * 3 +
        // 1) = 28.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                engine::Color4 c = colour(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        std::filesystem::path file = m_dir / name;
        // A failed save is recorded, yet the path is still returned.
        EXPECT_TRUE(engine::Image(width, height, std::move(rgba)).savePng(file)) << file;
        return file.string();
    }
    std::string makeSolidPng(const std::string& name, int width, int height, engine::Color4 c) {
        return makePng(name, width, height, [c](int, int) { return c; });
    }

    using Rgba = engine::Framebuffer::Rgba;
    static Rgba at(const engine::RasterCanvas& canvas, int x, int y) {
        return canvas.framebuffer().straightColor(x, y);
    }

private:
    std::filesystem::path m_dir;
};

// Channels equal within a tolerance (rounding of blending and filtering).
inline ::testing::AssertionResult near(engine::Framebuffer::Rgba actual,
                                       engine::Framebuffer::Rgba expected, int tolerance = 2) {
    // Taking ints keeps the difference signed: 3 against 5 passes at tolerance 2, 3 against 6 does
    // not.
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}
