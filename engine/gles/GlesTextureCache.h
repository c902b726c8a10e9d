#pragma once

#include <GLES2/gl2.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

// GL textures of picture files by path, each uploaded once (premultiplied, bilinear,
// clamped at its edges) the first time it is drawn. Pictures are decoded through
// ImageCache; the decoded copy is dropped once the driver holds the texture.
//
// A picture that cannot be loaded, or is larger than the driver's largest texture, is
// logged once and remembered as missing. The context must be current for every call.
class GlesTextureCache {
public:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    GlesTextureCache() = default;
    ~GlesTextureCache();
    GlesTextureCache(const GlesTextureCache&) = delete;
    GlesTextureCache& operator=(const GlesTextureCache&) = delete;

    // nullptr when the picture is missing; valid until clear().
    [[nodiscard]] const Entry* texture(const std::string& path);
    void clear();

    // Uploads premultiplied RGBA words (rows top to bottom) as a new texture.
    [[nodiscard]] static GLuint upload(int width, int height, const void* words);

private:
    std::unordered_map<std::string, std::optional<Entry>> m_entries;
};

} // namespace engine
