/*
 * Looks a path up in the colour or the grey map and fills the entry on first use, storing an empty
 * optional for a failure so that later calls return null without another load.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageCache.h"

namespace engine {

const Texture* TextureCache::texture(const std::string& path, bool greyscale) {
    if (greyscale) {
        auto grey = m_greyTextures.find(path);
        if (grey == m_greyTextures.end()) {
            // The inner call does any loading and logging, and leaves the colour version cached
            // too. It inserts only into the other map.
            const Texture* colour = texture(path, false);
            grey = m_greyTextures
                       .emplace(path, colour != nullptr ? std::optional(colour->greyscale())
                                                        : std::nullopt)
                       .first;
        }
        return grey->second ? &*grey->second : nullptr;
    }
    auto found = m_textures.find(path);
    if (found == m_textures.end()) {
        std::optional<Texture> loaded;
        if (std::shared_ptr<const Image> image = ImageCache::instance().image(path)) {
            loaded = Texture::fromImage(*image);
            // The texture is this canvas's copy; another renderer decodes again if it needs one.
            ImageCache::instance().remove(path);
        } else {
            logError("render", "picture \"" + path + "\" cannot be loaded; it is not drawn");
        }
        found = m_textures.emplace(path, std::move(loaded)).first;
    }
    // Elements of an unordered_map stay in place when it rehashes, so this address survives later
    // insertions.
    return found->second ? &*found->second : nullptr;
}

} // namespace engine
