#pragma once

#include "engine/base/Ref.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string_view>

namespace engine {

// A node that shows one sprite frame.
//
// The content size follows the frame (its untrimmed size) whenever a frame is set. A
// content size set afterwards stretches the frame to fill it. The node's displayed colour
// tints the picture and its displayed opacity fades it. Flipping mirrors the picture inside
// the content rectangle; it changes neither the content size nor hit testing.
//
// The anchor point starts at the centre (0.5, 0.5), so a sprite placed at a point is
// centred on it. A sprite without a frame (create()) draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    // From a frame name of the sprite-frame cache (or a picture file of that name, see
    // SpriteFrameCache). nullptr when there is no such frame (the cache logs it).
    static Sprite* createWithFrameName(std::string_view frameName);
    // nullptr (logged) when `frame` is null.
    static Sprite* createWithFrame(SpriteFrame* frame);
    // From a picture file shown whole (resource name, or an absolute path such as a picture
    // in the writable directory). nullptr when the picture is missing or unreadable.
    static Sprite* createWithFile(std::string_view imagePath);

    bool init() override;
    bool init(SpriteFrame* frame);

    // Shows the frame; returns false and keeps the current frame when the name is unknown.
    bool setSpriteFrame(std::string_view frameName);
    // Shows the frame (retained); nullptr clears the picture and keeps the content size.
    void setSpriteFrame(SpriteFrame* frame);
    // Shows a picture file whole; returns false and keeps the current frame when missing.
    bool setImageFile(std::string_view imagePath);
    // The shown frame (owned by this sprite and the cache), or nullptr.
    [[nodiscard]] SpriteFrame* spriteFrame() const { return m_frame.get(); }

    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }

    // Draws the picture in grey (disabled buttons).
    [[nodiscard]] bool isGreyscale() const { return m_greyscale; }
    void setGreyscale(bool greyscale) { m_greyscale = greyscale; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Sprite() = default;
    ~Sprite() override;
    [[nodiscard]] Node* cloneSelf() const override;
    void copySpriteFrom(const Sprite& other);

private:
    Ref<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_greyscale = false;
};

} // namespace engine
