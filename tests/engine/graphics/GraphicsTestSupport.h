#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace graphics_test {

// A fresh directory under the system's temporary directory, made the only resource search
// path while the object lives; removed with everything in it afterwards.
class TempResources {
public:
    TempResources();
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }
    // Writes a file below the directory (folders made as needed); returns its full path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    // Writes an RGBA PNG with libpng, every pixel `fill`; returns its full path.
    std::filesystem::path writePng(const std::string& name, int width, int height,
                                   engine::Color4 fill = {255, 255, 255, 255}) const;

private:
    std::filesystem::path m_dir;
    std::vector<std::filesystem::path> m_savedSearchPaths;
};

// Collects log lines while installed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const;
    [[nodiscard]] std::size_t count(const std::string& text) const;
    void clear();
};

// A canvas that records what nodes ask of it, one call per entry.
class RecordingCanvas : public engine::Canvas {
public:
    enum class Kind { Image, Fill, Stroke, Text, BeginStencil, EndStencil, PopClip };
    struct Call {
        Kind kind = Kind::Image;
        std::string imagePath;
        engine::Rect source;
        engine::Rect destination;
        engine::AffineTransform toWorld;
        engine::Color3 tint;
        unsigned char opacity = 0;
        bool rotated = false;
        bool greyscale = false;
        std::vector<engine::Vec2> points;
        bool closed = false;
        float width = 0;
        engine::Color4 color;
        float alphaThreshold = 0;
        bool inverted = false;
    };

    std::vector<Call> calls;

    void drawImage(const std::string& imagePath, const engine::Rect& sourcePixels,
                   const engine::Rect& destination, const engine::AffineTransform& toWorld,
                   engine::Color3 tint, unsigned char opacity, bool rotated,
                   bool greyscale) override;
    void fillPolygon(std::span<const engine::Vec2> points, const engine::AffineTransform& toWorld,
                     engine::Color4 color) override;
    void strokePolygon(std::span<const engine::Vec2> points, bool closed, float width,
                       const engine::AffineTransform& toWorld, engine::Color4 color) override;
    void drawText(std::string_view utf8, float fontSize, engine::Vec2 baselineStart,
                  const engine::AffineTransform& toWorld, engine::Color4 color) override;
    void beginStencil(float alphaThreshold) override;
    void endStencil(bool inverted) override;
    void popClip() override;

    [[nodiscard]] std::vector<Kind> kinds() const;
};

// Element-wise comparison of transforms with a small tolerance.
::testing::AssertionResult sameTransform(const engine::AffineTransform& a,
                                         const engine::AffineTransform& b);

} // namespace graphics_test
