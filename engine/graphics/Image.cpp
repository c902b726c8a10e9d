/*
 * Converts between PNG bytes and RGBA pixels in memory through libpng's simplified API. Decoding
 * goes in two steps, so that the size the header claims is checked before memory for the pixels is
 * allocated. Both directions report failure with a warning in the log and through their return
 * value.
 */
#include "engine/graphics/Image.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace engine {

namespace {

constexpr std::string_view kTag = "Image";

// The largest picture decoded: a few bytes of PNG can claim 30000 x 30000 pixels, and the
// decoder would ask for 3.6 GB before reading any of them. Avatars come from the network.
constexpr png_uint_32 kMaxSide = 8192;
// Limits the area as well as the sides: 8192 x 8192 passes the side check but has four times the
// pixels allowed here. At 4 bytes each, this many pixels take 64 MiB.
constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)) {
    // Checks m_pixels, as `rgba` has been moved from by now. Widening before the multiplication
    // keeps a large picture from overflowing int.
    assert(width >= 0 && height >= 0 &&
           m_pixels.size() == static_cast<std::size_t>(width) * height * 4 &&
           "Image needs width * height * 4 bytes of RGBA");
}

const std::uint8_t* Image::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height && "pixel outside the picture");
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The pointer is
    // valid only as long as the picture lives.
    return m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
}

std::shared_ptr<const Image> Image::decodePng(std::string_view bytes, std::string_view nameForLog) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        log(LogLevel::Warning, kTag,
            "cannot read PNG \"" + std::string(nameForLog) + "\": " + image.message);
        return nullptr;
    }
    if (image.width > kMaxSide || image.height > kMaxSide ||
        std::size_t{image.width} * image.height > kMaxPixels) {
        log(LogLevel::Warning, kTag,
            "PNG \"" + std::string(nameForLog) + "\" claims " + std::to_string(image.width) +
                " x " + std::to_string(image.height) + " pixels, more than a picture may have");
        // Stopping between the begin and finish calls leaves libpng's reading state allocated, so
        // it has to be freed here.
        png_image_free(&image);
        return nullptr;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the byte count from it, and it
    // tells libpng what to convert to.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        log(LogLevel::Warning, kTag,
            "cannot decode PNG \"" + std::string(nameForLog) + "\": " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return std::make_shared<const Image>(static_cast<int>(image.width),
                                         static_cast<int>(image.height), std::move(pixels));
}

bool Image::savePng(const std::filesystem::path& file) const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 asks for no conversion to 8 bits, as the samples already are; the second means
    // rows packed without padding.
    if (png_image_write_to_file(&image, file.c_str(), 0, m_pixels.data(), 0, nullptr) == 0) {
        log(LogLevel::Warning, kTag, "cannot write PNG " + file.string() + ": " + image.message);
        return false;
    }
    return true;
}

} // namespace engine
