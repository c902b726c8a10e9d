#pragma once

#include "engine/render/Texture.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Premultiplied textures of picture files by path, for one software canvas. Pictures are
// decoded through ImageCache, and the decoded copy is dropped once the texture is made
// (the texture is the only copy this canvas keeps).
//
// A picture that cannot be loaded is logged once and remembered as missing until clear(),
// so that a missing file costs one line, not one per frame.
class TextureCache {
public:
    // The texture, or nullptr when the picture is missing or unreadable; `greyscale` gives
    // its grey version (luminance of each pixel). The pointer stays valid until clear() or
    // the cache is destroyed.
    [[nodiscard]] const Texture* texture(const std::string& path, bool greyscale = false);

    void clear() {
        m_textures.clear();
        m_greyTextures.clear();
    }
    [[nodiscard]] std::size_t size() const { return m_textures.size() + m_greyTextures.size(); }

private:
    std::unordered_map<std::string, std::optional<Texture>> m_textures;
    std::unordered_map<std::string, std::optional<Texture>> m_greyTextures;
};

} // namespace engine
