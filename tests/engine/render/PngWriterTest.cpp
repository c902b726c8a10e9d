/*
 * Checks writePng() by reading its files back: colours painted on a small RasterCanvas go through
 * its framebuffer into a file in the test's folder and return through Image::decodePng(). The
 * failing cases look at the returned false and at what is left on disk.
 */
#include "engine/render/PngWriter.h"

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;

class PngWriterTest : public RenderFixture {};

TEST_F(PngWriterTest, WrittenPicturesReadBackWithStraightAlpha) {
    RasterCanvas canvas(8, 4);
    // The ground is fully clear, so the right half keeps its alpha of 128; over an opaque ground
    // it would end at 255.
    canvas.beginFrame({0, 0, 0, 0});
    const std::vector<Vec2> left{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Vec2> right{{4, 0}, {8, 0}, {8, 4}, {4, 4}};
    canvas.fillPolygon(left, AffineTransform::identity(), {200, 100, 50, 255});
    canvas.fillPolygon(right, AffineTransform::identity(), {255, 0, 0, 128});
    const std::filesystem::path file = dir() / "shot.png";
    ASSERT_TRUE(writePng(canvas.framebuffer(), file));
    EXPECT_FALSE(std::filesystem::exists(dir() / "shot.png.partial"));

    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::shared_ptr<const Image> image = Image::decodePng(bytes, file.string());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 8);
    ASSERT_EQ(image->height(), 4);
    const std::uint8_t* opaque = image->pixel(1, 1);
    EXPECT_TRUE(near({opaque[0], opaque[1], opaque[2], opaque[3]}, {200, 100, 50, 255}, 0));
    // Red multiplied by this alpha would read about 128; straight alpha brings it back to 255.
    const std::uint8_t* translucent = image->pixel(6, 2);
    EXPECT_TRUE(
        near({translucent[0], translucent[1], translucent[2], translucent[3]}, {255, 0, 0, 128}, 1))
        << "written unpremultiplied";
}

TEST_F(PngWriterTest, UnwritablePlacesFailWithoutLeavingFiles) {
    // Swallows the log lines of the expected failures. The checks below are EXPECT, which run on
    // after a failure, so the reset at the end is reached.
    setLogSink([](LogLevel, std::string_view, std::string_view) {});
    RasterCanvas canvas(4, 4);
    canvas.beginFrame();
    EXPECT_FALSE(writePng(canvas.framebuffer(), dir() / "no-such-folder" / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "no-such-folder"));
    EXPECT_FALSE(writePng(Framebuffer{}, dir() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "empty.png"));
    setLogSink(nullptr);
}

TEST_F(PngWriterTest, AnExistingFileIsReplacedWhole) {
    const std::filesystem::path file = dir() / "shot.png";
    {
        // The inner block closes the stream, so the old content is on disk before writePng()
        // replaces it.
        std::ofstream old(file);
        old << "not a picture";
    }
    RasterCanvas canvas(3, 3);
    canvas.beginFrame({10, 20, 30, 255});
    ASSERT_TRUE(writePng(canvas.framebuffer(), file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::shared_ptr<const Image> image = Image::decodePng(bytes, file.string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixel(2, 2)[2], 30);
}
