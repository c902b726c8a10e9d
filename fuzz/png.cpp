// The PNG readers: the header reader that gives picture sizes headless, and the decoder
// the renderers use (for the game's pictures and for avatars the host writes).
//
// Input: the bytes of one picture file.
//
// Promises checked: neither reader crashes on any bytes; what the decoder reads has the
// size the header reader gives, and holds width * height * 4 bytes of RGBA.

#include "FuzzSupport.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::Size> header = engine::ImageInfo::parsePngHeader(bytes);
    const std::shared_ptr<const engine::Image> image = engine::Image::decodePng(bytes, "fuzz");
    if (image == nullptr) {
        return 0;
    }
    fuzz::require(header.has_value(), "a picture that decodes has a header");
    fuzz::require(header->width == static_cast<float>(image->width()) &&
                      header->height == static_cast<float>(image->height()),
                  "the decoded picture has the header's size");
    fuzz::require(image->pixels().size() ==
                      static_cast<std::size_t>(image->width()) * image->height() * 4,
                  "the pixels are width * height RGBA");
    return 0;
}
