/*
 * Decodes a whole PNG through libpng's simplified API, which converts the source format to 8-bit
 * RGBA.
 */
#include "tests/support/PngPixels.h"

#include <png.h>

namespace testing_support {

std::vector<unsigned char> readPng(const std::filesystem::path& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return {};
    }
    // Set only after a full decode, so a failed read leaves the caller's width and height
    // untouched.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

} // namespace testing_support
