#pragma once

#include "engine/base/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Picture sizes without decoding pixels: read from the PNG header of the file, so layouts,
// sprites and hit tests work headless exactly as on screen.
//
// Picture paths are resource names looked up through Files ("ui/coin.png"). An absolute
// path is taken as a file-system path as it stands: that is how pictures written at run
// time into the writable directory (downloaded avatars) are shown.
//
// Known sizes are cached by path. A missing or damaged file gives one log line per call and
// an empty size, and is not remembered, so a file that appears later is found.
// Main thread only.
class ImageInfo {
public:
    static ImageInfo& instance();

    // Size in pixels (one pixel is one design unit), or {0, 0} when the picture is missing
    // or not a valid PNG.
    [[nodiscard]] Size imageSize(std::string_view path);
    // Same as imageSize() but without the log line; for "is there such a picture" checks.
    [[nodiscard]] std::optional<Size> findImageSize(std::string_view path);

    // Drops the cached size of one picture (after a file was rewritten), or of all.
    void forget(std::string_view path);
    void clear();

    // Where the picture file lives: a resource name through Files, an absolute path as is
    // when the file exists. Renderers use this to open the same file the size came from.
    [[nodiscard]] static std::optional<std::filesystem::path> resolve(std::string_view path);

    // Width and height from the first 33 bytes of a PNG file (signature and IHDR chunk, CRC
    // checked), or nothing when the bytes are not a PNG header.
    [[nodiscard]] static std::optional<Size> parsePngHeader(std::string_view bytes);

private:
    ImageInfo() = default;

    std::unordered_map<std::string, Size> m_sizes;
};

} // namespace engine
