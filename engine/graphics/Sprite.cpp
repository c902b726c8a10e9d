/*
 * Shows a sprite frame as a scene node. The factories turn a frame name or picture path into a
 * frame and pass it to init(), which centres the anchor and sets the frame, and with it the
 * content size. draw() scales the frame's trimmed rectangle by content size over original size,
 * puts any flip into the transform and hands the canvas one image.
 */
#include "engine/graphics/Sprite.h"

#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/Canvas.h"

namespace engine {

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::createWithFrameName(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    // Stopping here on null keeps createWithFrame() from logging a second line after the cache has
    // logged the name.
    return frame != nullptr ? createWithFrame(frame) : nullptr;
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        logError("Sprite", "createWithFrame(nullptr): no sprite made");
        return nullptr;
    }
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithFile(std::string_view imagePath) {
    SpriteFrame* frame = SpriteFrame::createWithImage(imagePath);
    return frame != nullptr ? createWithFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (frame == nullptr) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    if (frame != nullptr) {
        setContentSize(frame->originalSize());
    }
}

bool Sprite::setImageFile(std::string_view imagePath) {
    SpriteFrame* frame = SpriteFrame::createWithImage(imagePath);
    if (frame == nullptr) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    if (!m_frame) {
        return;
    }
    Size content = contentSize();
    Size original = m_frame->originalSize();
    // Refusing zero sizes also protects the divisions below.
    if (content.width <= 0 || content.height <= 0 || original.width <= 0 || original.height <= 0) {
        return;
    }
    // A content size other than the frame's stretches the picture to fill it.
    float sx = content.width / original.width;
    float sy = content.height / original.height;
    Rect trimmed = m_frame->trimmedRectInFrame();
    // A 100x50 frame stretched to 200x50 gives sx = 2 and sy = 1, so trimmed pixels at x 10 with
    // width 60 land at x 20 with width 120.
    Rect destination{trimmed.origin.x * sx, trimmed.origin.y * sy, trimmed.size.width * sx,
                     trimmed.size.height * sy};

    AffineTransform toWorld = nodeToWorld;
    if (m_flippedX) {
        // Maps x to content.width - x, which keeps the picture inside the same rectangle: at width
        // 200, the span 20 to 140 becomes 60 to 180.
        toWorld = toWorld * AffineTransform{-1, 0, 0, 1, content.width, 0};
    }
    if (m_flippedY) {
        toWorld = toWorld * AffineTransform{1, 0, 0, -1, 0, content.height};
    }
    canvas.drawImage(m_frame->imagePath(), m_frame->sourceRect(), destination, toWorld,
                     displayedColor(), displayedOpacity(), m_frame->isRotated(), m_greyscale);
}

Node* Sprite::cloneSelf() const {
    Sprite* copy = createAutoreleased<Sprite>();
    if (copy != nullptr) {
        copy->copySpriteFrom(*this);
    }
    return copy;
}

void Sprite::copySpriteFrom(const Sprite& other) {
    // Assigned directly because setSpriteFrame() would also reset the content size to the frame's.
    // Both sprites then share one frame object.
    m_frame = other.m_frame;
    m_flippedX = other.m_flippedX;
    m_flippedY = other.m_flippedY;
    m_greyscale = other.m_greyscale;
    copyNodePropertiesFrom(other);
}

} // namespace engine
