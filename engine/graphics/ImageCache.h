#pragma once

#include "engine/graphics/Image.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Decoded pictures by path, shared by the renderers of the process. Paths are resolved as
// ImageInfo::resolve() does (resource names through Files, absolute paths as they are).
// Entries stay until removed; holders of a returned picture keep it alive past removal.
// Main thread only.
class ImageCache {
public:
    static ImageCache& instance();

    // The decoded picture, or nullptr when the file is missing or not a PNG (one log line;
    // failures are not remembered, so a file written later is found).
    [[nodiscard]] std::shared_ptr<const Image> image(std::string_view path);

    [[nodiscard]] bool contains(std::string_view path) const {
        return m_images.find(std::string(path)) != m_images.end();
    }
    void remove(std::string_view path);
    void clear();
    [[nodiscard]] std::size_t size() const { return m_images.size(); }

private:
    ImageCache() = default;

    std::unordered_map<std::string, std::shared_ptr<const Image>> m_images;
};

} // namespace engine
