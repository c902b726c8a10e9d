/*
 * Checks that PNG bytes decode to straight RGBA, that saved pictures read back the same, that bad
 * input is refused, and that ImageCache shares what it has decoded. The decoding tests write a
 * file in a chosen libpng format, read it back as bytes and compare pixels. The refusal tests pass
 * hand-made bytes directly and expect null with one log line. The cache tests also rely on
 * TempResources to start them with an empty cache.
 */
#include "engine/graphics/Image.h"

#include "GraphicsTestSupport.h"
#include "engine/graphics/ImageCache.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <zlib.h>

using engine::Image;
using engine::ImageCache;
using graphics_test::LogCapture;
using graphics_test::TempResources;

namespace {

// A file that cannot be opened gives an empty string, which then fails to decode.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes a picture in another PNG colour format with libpng.
void writeInFormat(const std::filesystem::path& file, int width, int height, png_uint_32 format,
                   const std::vector<unsigned char>& pixels,
                   const std::vector<unsigned char>& colormap = {}) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // Assumes four bytes per colour map entry, so a map must be RGBA: the 8 bytes of the palette
    // test make 2 entries. Without a map this is 0 and a null map is passed below.
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    // A failed ASSERT leaves just this helper, not the calling test, which then stops at its own
    // check of the decoded picture.
    ASSERT_NE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0,
                                      colormap.empty() ? nullptr : colormap.data()),
              0);
}

} // namespace

TEST(Image, DecodesRgbaWithStraightAlpha) {
    TempResources resources;
    // 2 x 2: opaque red, half-transparent grey, transparent, opaque blue
    std::vector<unsigned char> pixels = {255, 0,  0,  255, 200, 200, 200, 128,
                                         10,  20, 30, 0,   0,   0,   255, 255};
    auto file = resources.dir() / "rgba.png";
    writeInFormat(file, 2, 2, PNG_FORMAT_RGBA, pixels);

    auto image = Image::decodePng(readFile(file), "rgba.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    // The fully transparent pixel must keep its colour 10, 20, 30, which premultiplying would turn
    // to zero.
    EXPECT_EQ(image->pixels(), pixels);
    // Column 1 of row 0 starts at byte 4. Premultiplied, its 200 at alpha 128 would have become
    // about 100.
    const std::uint8_t* grey = image->pixel(1, 0);
    EXPECT_EQ(grey[0], 200) << "colour is not premultiplied";
    EXPECT_EQ(grey[3], 128);
}

TEST(Image, ConvertsGreyAndPaletteFilesToRgba) {
    TempResources resources;
    auto greyFile = resources.dir() / "grey.png";
    // One byte per pixel in the file; decoding repeats it for red, green and blue and adds an
    // alpha of 255.
    writeInFormat(greyFile, 3, 1, PNG_FORMAT_GRAY, {0, 128, 255});
    auto grey = Image::decodePng(readFile(greyFile), "grey.png");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->pixels(),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));

    auto paletteFile = resources.dir() / "palette.png";
    // The pixels are indices 1 and 0, so the second map entry comes out first, with its alpha of
    // 64 kept.
    writeInFormat(paletteFile, 2, 1, PNG_FORMAT_RGBA_COLORMAP, {1, 0},
                  {0, 255, 0, 255, 255, 0, 255, 64});
    auto palette = Image::decodePng(readFile(paletteFile), "palette.png");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->pixels(), (std::vector<std::uint8_t>{255, 0, 255, 64, 0, 255, 0, 255}));
}

TEST(Image, SavedPicturesReadBackUnchanged) {
    TempResources resources;
    std::vector<std::uint8_t> pixels;
    // 48 bytes with values up to 47 * 5 = 235, so none wraps and no two are equal. Alpha varies
    // too, which would expose colours lost at low alpha.
    for (int i = 0; i < 4 * 3 * 4; ++i) {
        pixels.push_back(static_cast<std::uint8_t>(i * 5));
    }
    Image image(4, 3, pixels);
    auto file = resources.dir() / "saved.png";
    ASSERT_TRUE(image.savePng(file));
    auto back = Image::decodePng(readFile(file), "saved.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixels(), pixels);

    // Starts after the successful save, so the one line belongs to the failed one. The missing
    // folder is not created.
    LogCapture capture;
    EXPECT_FALSE(image.savePng(resources.dir() / "no-such-folder" / "x.png"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Image, BadBytesGiveNoPictureAndOneLogLine) {
    // The last input contains zero bytes and needs its explicit length of 16: signature, chunk
    // length and type, but none of the header fields.
    for (std::string bytes : {std::string(), std::string("not a png"),
                              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)}) {
        LogCapture capture;
        EXPECT_EQ(Image::decodePng(bytes, "broken.png"), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("broken.png"), std::string::npos);
    }
}

TEST(Image, APictureClaimingMorePixelsThanItMayHaveIsRefusedBeforeAnyIsRead) {
    // Signature, header and one tiny data chunk: 70 bytes that claim width x height pixels.
    const auto chunk = [](const char* type, const std::string& data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8) {
            out += static_cast<char>(data.size() >> shift & 0xFF);
        }
        const std::string body = type + data;
        out += body;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8) {
            out += static_cast<char>(crc >> shift & 0xFF);
        }
        return out;
    };
    const auto claiming = [&](std::uint32_t width, std::uint32_t height) {
        std::string header;
        for (std::uint32_t value : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                header += static_cast<char>(value >> shift & 0xFF);
            }
        }
        header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
               chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
               chunk("IEND", "");
    };
    // 8193 x 1 is a small picture, so one long side must be enough for refusal. 8192 x 4097 is
    // 33,562,624 pixels, one row more than 8192 x 4096. 30000 x 30000 would need 3.6 GB as RGBA.
    for (const auto& [width, height] : {std::pair{30000u, 30000u}, std::pair{8193u, 1u},
                                        std::pair{1u, 8193u}, std::pair{8192u, 4097u}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        LogCapture capture;
        EXPECT_EQ(Image::decodePng(claiming(width, height), "avatar.png"), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        // The data is far too short for these sizes and would fail in decoding anyway, so the
        // wording shows that the size check came first.
        EXPECT_NE(capture.lines()[0].find("claims"), std::string::npos) << capture.lines()[0];
    }
}

TEST(ImageCache, SharesDecodedPicturesByPath) {
    TempResources resources;
    resources.writePng("cards/back.png", 4, 4, {1, 2, 3, 4});
    auto first = ImageCache::instance().image("cards/back.png");
    ASSERT_NE(first, nullptr);
    // Index 2 is blue, the third value of the fill.
    EXPECT_EQ(first->pixel(3, 3)[2], 3);
    EXPECT_EQ(ImageCache::instance().image("cards/back.png"), first);
    EXPECT_EQ(ImageCache::instance().size(), 1u);

    ImageCache::instance().remove("cards/back.png");
    auto again = ImageCache::instance().image("cards/back.png");
    ASSERT_NE(again, nullptr);
    // The first picture is still held, so its address cannot be reused; a different pointer
    // therefore proves a second decode.
    EXPECT_NE(again, first);
    EXPECT_EQ(first->width(), 4) << "a removed picture stays alive for its holders";
}

TEST(ImageCache, AMissingPictureIsNotRemembered) {
    TempResources resources;
    {
        LogCapture capture;
        EXPECT_EQ(ImageCache::instance().image("later.png"), nullptr);
        EXPECT_EQ(capture.count("later.png"), 1u);
    }
    // Nothing is removed from the cache in between, so a stored null would make the next lookup
    // fail.
    resources.writePng("later.png", 2, 2);
    EXPECT_NE(ImageCache::instance().image("later.png"), nullptr);
}
