/*
 * Checks how ImageInfo learns a picture's size from its PNG header and how long it remembers it.
 * Whole pictures come from writePng and damaged ones from pngHeader, placed in a temporary
 * directory and looked up by name. A size once found stays until it is forgotten, while a failed
 * lookup gives 0 x 0, logs a line and is tried again next time.
 */
#include "engine/graphics/ImageInfo.h"

#include "GraphicsTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

using engine::ImageInfo;
using engine::Size;
using graphics_test::LogCapture;
using graphics_test::TempResources;

namespace {

// Most significant byte first, as PNG stores numbers: 13 becomes 00 00 00 0D.
void putBigEndian(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// A PNG signature and IHDR chunk for the given size, with a correct CRC unless told not to.
std::string pngHeader(std::uint32_t width, std::uint32_t height, bool goodCrc = true) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length counts the chunk's data alone: 4 bytes of width, 4 of height and the 5 added
    // below make 13.
    putBigEndian(bytes, 13);
    std::string chunk = "IHDR";
    putBigEndian(chunk, width);
    putBigEndian(chunk, height);
    // The explicit length is needed because the literal holds zero bytes, at which a plain
    // conversion would stop.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    bytes += chunk;
    // The CRC covers type and data, 17 bytes here, but not the length before them.
    auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    // Flipping one bit is enough to guarantee a mismatch.
    putBigEndian(bytes, goodCrc ? crc : crc ^ 1u);
    return bytes;
}

} // namespace

TEST(ImageInfo, SizesComeFromThePngHeader) {
    TempResources resources;
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {{"one.png", 1, 1}, {"wide.png", 300, 2}, {"ui/tall.png", 3, 700}};
    // 300 and 700 do not fit in one byte, so a reader that took just the lowest byte would fail
    // here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resources.writePng(c.name, c.width, c.height);
        EXPECT_EQ(ImageInfo::instance().imageSize(c.name),
                  Size(static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

TEST(ImageInfo, AKnownSizeIsCachedUntilForgotten) {
    TempResources resources;
    auto file = resources.writePng("coin.png", 20, 30);
    ASSERT_EQ(ImageInfo::instance().imageSize("coin.png"), Size(20, 30));

    // the file changes on disk; the cached size stays until the cache is told
    resources.writePng("coin.png", 5, 6);
    EXPECT_EQ(ImageInfo::instance().imageSize("coin.png"), Size(20, 30));
    ImageInfo::instance().forget("coin.png");
    EXPECT_EQ(ImageInfo::instance().imageSize("coin.png"), Size(5, 6));
}

TEST(ImageInfo, AnAbsolutePathIsReadFromTheFileSystem) {
    TempResources resources;
    auto file = resources.writePng("avatars/abc.png", 48, 50);
    EXPECT_EQ(ImageInfo::instance().imageSize(file.string()), Size(48, 50));
    // An absolute path comes back unchanged instead of being joined to a search path.
    EXPECT_EQ(ImageInfo::resolve(file.string()), file);
}

TEST(ImageInfo, AMissingOrDamagedPictureLogsOneLineAndHasNoSize) {
    TempResources resources;
    std::string good = pngHeader(10, 10);
    resources.write("text.png", "this is not a picture at all, but it is long enough");
    // 20 bytes end right after the width: 8 of signature, 4 of length, 4 of type, 4 of width.
    resources.write("short.png", good.substr(0, 20));
    resources.write("badcrc.png", pngHeader(10, 10, false));
    resources.write("zerowidth.png", pngHeader(0, 10));
    // One more than 2^31 - 1, the largest side PNG allows.
    resources.write("huge.png", pngHeader(0x80000000u, 1));
    resources.write("notihdr.png", [&] {
        std::string bytes = good;
        // The type starts at offset 12, after signature and length. The CRC is left as it was, so
        // it no longer fits either.
        bytes.replace(12, 4, "IDAT");
        return bytes;
    }());

    for (const char* name : {"missing.png", "text.png", "short.png", "badcrc.png", "zerowidth.png",
                             "huge.png", "notihdr.png"}) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the count of one line separate.
        LogCapture capture;
        EXPECT_EQ(ImageInfo::instance().imageSize(name), Size(0, 0));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(name), std::string::npos) << capture.lines()[0];
        EXPECT_FALSE(ImageInfo::instance().findImageSize(name).has_value());
    }
}

TEST(ImageInfo, APictureWrittenAfterAFailedLookupIsFound) {
    TempResources resources;
    LogCapture capture;
    EXPECT_EQ(ImageInfo::instance().imageSize("late.png"), Size(0, 0));
    // No forget() comes between the two lookups, so the failure cannot have been cached.
    resources.writePng("late.png", 7, 9);
    EXPECT_EQ(ImageInfo::instance().imageSize("late.png"), Size(7, 9));
}

TEST(ImageInfo, ParsesAHeaderFromBytes) {
    // The header alone is enough; no image data follows it.
    EXPECT_EQ(ImageInfo::parsePngHeader(pngHeader(640, 480)), Size(640, 480));
    EXPECT_FALSE(ImageInfo::parsePngHeader(pngHeader(640, 480, false)).has_value());
    EXPECT_FALSE(ImageInfo::parsePngHeader("").has_value());
}
