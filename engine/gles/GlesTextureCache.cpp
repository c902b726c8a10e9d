/*
 * Turns picture paths into GL textures and remembers each outcome, failures included. The first
 * request for a path decodes, premultiplies and uploads the picture, then drops the decoded copy;
 * later requests are answered from the map alone. clear() deletes the textures and forgets the
 * failures too, so a path is tried again after it.
 */
#include "engine/gles/GlesTextureCache.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageCache.h"
#include "engine/render/Framebuffer.h"

#include <vector>

namespace engine {

GlesTextureCache::~GlesTextureCache() {
    clear();
}

// The caller owns the returned texture, which is left bound to the active texture unit in place of
// whatever was bound there.
GLuint GlesTextureCache::upload(int width, int height, const void* words) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL's default minifying filter expects mipmaps, and none are uploaded. ES 2 also samples
    // textures whose sides are not powers of two only with clamped edges and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, words);
    return texture;
}

const GlesTextureCache::Entry* GlesTextureCache::texture(const std::string& path) {
    auto found = m_entries.find(path);
    if (found != m_entries.end()) {
        // An empty entry is a remembered failure: no second load and no second log line.
        return found->second ? &*found->second : nullptr;
    }
    std::optional<Entry> entry;
    if (std::shared_ptr<const Image> image = ImageCache::instance().image(path)) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (image->width() > largest || image->height() > largest) {
            logError("render", "picture \"" + path + "\" is larger than the GL driver's " +
                                   std::to_string(largest) + " pixel textures; it is not drawn");
        } else {
            const std::vector<std::uint8_t>& rgba = image->pixels();
            std::vector<std::uint32_t> words(std::size_t(image->width()) * image->height());
            for (std::size_t i = 0; i < words.size(); ++i) {
                const std::uint8_t* p = &rgba[i * 4];
                // Colour is multiplied by alpha before the upload, so bilinear filtering does not
                // pull in the colour of fully transparent texels.
                words[i] = Framebuffer::premultiply(p[0], p[1], p[2], p[3]);
            }
            entry = Entry{upload(image->width(), image->height(), words.data()), image->width(),
                          image->height()};
        }
    } else {
        logError("render", "picture \"" + path + "\" cannot be loaded; it is not drawn");
    }
    // The driver keeps its own copy; another renderer decodes again if it needs one.
    ImageCache::instance().remove(path);
    // Failures are stored as well, as an empty entry. Elements of an unordered_map stay in place
    // when it grows, so pointers returned earlier survive later insertions.
    const std::optional<Entry>& stored = m_entries.emplace(path, entry).first->second;
    return stored ? &*stored : nullptr;
}

void GlesTextureCache::clear() {
    for (auto& [path, entry] : m_entries) {
        if (entry) {
            glDeleteTextures(1, &entry->texture);
        }
    }
    m_entries.clear();
}

} // namespace engine
