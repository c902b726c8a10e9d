/*
 * Decodes a PNG on the first request for a path and hands out the same shared picture on later
 * ones. A miss goes through resolving, reading and decoding in that order.
 */
#include "engine/graphics/ImageCache.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageInfo.h"

#include <fstream>
#include <sstream>

namespace engine {

ImageCache& ImageCache::instance() {
    static ImageCache cache;
    return cache;
}

std::shared_ptr<const Image> ImageCache::image(std::string_view path) {
    std::string key(path);
    if (auto found = m_images.find(key); found != m_images.end()) {
        return found->second;
    }
    auto file = ImageInfo::resolve(path);
    if (!file) {
        log(LogLevel::Warning, "ImageCache", "picture not found: \"" + key + "\"");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto image = Image::decodePng(bytes.view(), key);
    // Stores successes only. The key is moved away here, so this must stay after decodePng() has
    // used it.
    if (image) {
        m_images.emplace(std::move(key), image);
    }
    return image;
}

void ImageCache::remove(std::string_view path) {
    m_images.erase(std::string(path));
}

void ImageCache::clear() {
    m_images.clear();
}

} // namespace engine
