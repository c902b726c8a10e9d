#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA, rows from top to bottom, straight (not premultiplied)
// alpha. Premultiplying is left to the renderer that needs it, so pixels read back from a
// picture are exactly those of the file.
//
// Only renderers decode pictures; everything headless needs only sizes (ImageInfo).
class Image {
public:
    // A picture of the given size; `rgba` must hold width * height * 4 bytes (asserted).
    Image(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes a PNG file of any colour type and bit depth (palette, grey, 16-bit and
    // interlaced files are converted to RGBA8). Returns nullptr and logs one line naming
    // `nameForLog` when the bytes are not a readable PNG, or claim a picture wider or
    // higher than 8192 pixels or of more than 4096 x 4096 pixels.
    [[nodiscard]] static std::shared_ptr<const Image> decodePng(std::string_view bytes,
                                                                std::string_view nameForLog);
    // Writes the picture as an 8-bit RGBA PNG; false (one log line) when the file cannot be
    // written. Screenshots and test fixtures use it.
    [[nodiscard]] bool savePng(const std::filesystem::path& file) const;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    // width * height * 4 bytes, RGBA, top row first.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The RGBA bytes of one pixel; (0, 0) is the top-left pixel. Asserts the point is inside.
    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
