/*
 * Lets tests check drawing and picture loading without a screen or real artwork. The canvas stores
 * the calls a test wants to inspect and only counts or drops the rest. Pictures are files cut off
 * after their header, written to a directory that is searched before the normal resource paths
 * until its object is destroyed. A coordinate helper turns design points into the window points
 * that the headless driver takes.
 */
#pragma once

// Helpers shared by the widget and layout tests: a canvas that records what is drawn,
// picture files with real PNG headers in a temporary directory, and a log capture.

#include "engine/base/Log.h"
#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"
#include "engine/render/Canvas.h"
#include "tests/support/LogCapture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace uitest {

// Filled by position in drawImage, so the field order matters: swapping `rotated` and `greyscale`
// would still compile. The tint colour is not kept.
struct ImageCall {
    std::string path;
    engine::Rect source;
    engine::Rect destination;
    engine::AffineTransform toWorld;
    unsigned char opacity = 0;
    bool rotated = false;
    bool greyscale = false;
};

struct TextCall {
    std::string text;
    float fontSize = 0;
    engine::Vec2 baseline;
};

class RecordingCanvas : public engine::Canvas {
public:
    void drawImage(const std::string& imagePath, const engine::Rect& sourcePixels,
                   const engine::Rect& destination, const engine::AffineTransform& toWorld,
                   engine::Color3, unsigned char opacity, bool rotated, bool greyscale) override {
        images.push_back(
            {imagePath, sourcePixels, destination, toWorld, opacity, rotated, greyscale});
    }
    // The span only refers to the caller's points, so they are copied. The transform is dropped,
    // which leaves the points in the coordinates of the node that drew them.
    void fillPolygon(std::span<const engine::Vec2> points, const engine::AffineTransform&,
                     engine::Color4 color) override {
        fills.push_back({std::vector<engine::Vec2>(points.begin(), points.end()), color});
    }
    void strokePolygon(std::span<const engine::Vec2>, bool, float, const engine::AffineTransform&,
                       engine::Color4) override {}
    void drawText(std::string_view utf8, float fontSize, engine::Vec2 baselineStart,
                  const engine::AffineTransform&, engine::Color4) override {
        texts.push_back({std::string(utf8), fontSize, baselineStart});
    }
    // Stencils and pops are counted separately so that a test can check that each clip opened was
    // also closed.
    void beginStencil(float) override { ++stencils; }
    void endStencil(bool) override {}
    void popClip() override { ++pops; }

    struct Fill {
        std::vector<engine::Vec2> points;
        engine::Color4 color;
    };
    std::vector<ImageCall> images;
    std::vector<Fill> fills;
    std::vector<TextCall> texts;
    int stencils = 0;
    int pops = 0;
};

// The first 33 bytes of a PNG (signature and IHDR chunk with its CRC): enough for the
// engine to know the picture's size.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // Works bit by bit without a table. `0u - (crc & 1u)` is all ones when the lowest bit is set
    // and zero otherwise, so the constant is mixed in only for a set bit.
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        // Taken as unsigned char so that bytes from 0x80 up are not sign-extended into the upper
        // bits of the CRC.
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k) {
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return crc ^ 0xFFFFFFFFu;
    };
    // PNG stores numbers with the highest byte first: 720 is 0x02D0 and becomes the bytes 00 00 02
    // D0.
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The explicit length 5 keeps the zero bytes, which would otherwise end the string.
    std::string chunk =
        "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // The CRC covers the chunk's type and data but not the length before them. In bytes this is 8
    // + 4 + 17 + 4 = 33, where 17 is the type (4) plus the data (13).
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk));
}

// A temporary resource directory, first in the search paths while the object lives.
class TempResources {
public:
    // Puts the directory ahead of the old paths, so a file written here hides one of the same name
    // further back. The random name keeps test processes running side by side apart.
    TempResources() {
        std::random_device seed;
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran-ui-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(m_dir);
        m_oldPaths = engine::Files::instance().searchPaths();
        std::vector<std::filesystem::path> paths{m_dir};
        paths.insert(paths.end(), m_oldPaths.begin(), m_oldPaths.end());
        engine::Files::instance().setSearchPaths(paths);
    }
    // Puts back the paths found at construction, so nested objects have to be destroyed in reverse
    // order. Image information is cleared so that nothing held about these files reaches the next
    // test. The error code overload keeps a failed removal from throwing out of the destructor.
    ~TempResources() {
        engine::Files::instance().setSearchPaths(m_oldPaths);
        engine::ImageInfo::instance().clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // A copy would restore the paths and delete the directory a second time.
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = m_dir / name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line endings inside the PNG signature unchanged. The temporary stream
        // closes at the end of the statement, so the file can be read on return.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void writePicture(const std::string& name, std::uint32_t width, std::uint32_t height) const {
        write(name, pngHeader(width, height));
    }
    void remove(const std::string& name) const { std::filesystem::remove(m_dir / name); }
    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::vector<std::filesystem::path> m_oldPaths;
};

using testing_support::LogCapture;

// Window point (pixels, y down) of a design point, for a 720 x 1280 frame and design.
inline engine::Vec2 window(engine::Vec2 design) {
    return {design.x, 1280 - design.y};
}

} // namespace uitest
