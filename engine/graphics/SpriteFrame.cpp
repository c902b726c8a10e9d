/*
 * Describes one region of a picture and checks it on creation. Both factories end in init(), which
 * refuses an empty path, a bad source rectangle, or trimmed pixels that do not fit the untrimmed
 * frame. The geometry methods derive their results from the values stored there.
 */
#include "engine/graphics/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageInfo.h"

namespace engine {

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(std::string imagePath, const Rect& sourceRect, bool rotated,
                                 Size originalSize, Vec2 trimOffset) {
    return createAutoreleased<SpriteFrame>(std::move(imagePath), sourceRect, rotated, originalSize,
                                           trimOffset);
}

SpriteFrame* SpriteFrame::createWithImage(std::string_view imagePath) {
    Size size = ImageInfo::instance().imageSize(imagePath);
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    return create(std::string(imagePath), Rect{{0, 0}, size}, false, size, {0, 0});
}

bool SpriteFrame::init(std::string imagePath, const Rect& sourceRect, bool rotated,
                       Size originalSize, Vec2 trimOffset) {
    if (imagePath.empty()) {
        logError("SpriteFrame", "a sprite frame needs a picture path");
        return false;
    }
    if (sourceRect.size.width <= 0 || sourceRect.size.height <= 0 || sourceRect.origin.x < 0 ||
        sourceRect.origin.y < 0) {
        logError("SpriteFrame",
                 "sprite frame of \"" + imagePath + "\" has an empty or negative source rectangle");
        return false;
    }
    m_imagePath = std::move(imagePath);
    m_sourceRect = sourceRect;
    m_rotated = rotated;
    m_originalSize = originalSize;
    m_trimOffset = trimOffset;
    // size() reads m_sourceRect and m_rotated, so it must follow those assignments. A stored
    // region of 30x80 with rotation set is shown as 80x30, and that is the size that has to fit
    // the original.
    Size shown = size();
    if (originalSize.width < shown.width || originalSize.height < shown.height ||
        trimOffset.x < 0 || trimOffset.y < 0 || trimOffset.x + shown.width > originalSize.width ||
        trimOffset.y + shown.height > originalSize.height) {
        logError("SpriteFrame", "sprite frame of \"" + m_imagePath +
                                    "\" has trimmed pixels outside its original size");
        return false;
    }
    return true;
}

Size SpriteFrame::size() const {
    return m_rotated ? Size{m_sourceRect.size.height, m_sourceRect.size.width} : m_sourceRect.size;
}

Rect SpriteFrame::trimmedRectInFrame() const {
    Size shown = size();
    // Turns the offset from the top-left corner into a lower-left origin: with original height
    // 100, trim y 10 and shown height 60, the origin's y is 100 - 10 - 60 = 30.
    return {m_trimOffset.x, m_originalSize.height - m_trimOffset.y - shown.height, shown.width,
            shown.height};
}

} // namespace engine
