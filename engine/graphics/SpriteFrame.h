#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <string>
#include <string_view>

namespace engine {

// One picture region that a sprite shows: a part of an atlas picture, or a whole picture.
//
// Units are pixels of the picture, and one pixel is one design unit on screen.
//
// - `sourceRect()`: the region in the picture as it is stored, origin at the picture's
//   top-left, y down. For a rotated frame the region holds the frame turned 90° clockwise,
//   so its width is the frame's height.
// - `size()`: the frame as shown (the trimmed pixels, unrotated).
// - `originalSize()`: the untrimmed frame; a sprite's content size.
// - `trimOffset()`: where the trimmed pixels sit inside the untrimmed frame, from its
//   top-left corner, y down (atlas packers cut away transparent borders).
class SpriteFrame : public Object {
public:
    // A frame from its parts. Returns nullptr (and logs) when the path is empty or the
    // rectangle is empty or negative.
    static SpriteFrame* create(std::string imagePath, const Rect& sourceRect, bool rotated,
                               Size originalSize, Vec2 trimOffset);
    // The whole picture file as one frame, sized from its PNG header; nullptr (logged by
    // ImageInfo) when the picture is missing or unreadable.
    static SpriteFrame* createWithImage(std::string_view imagePath);

    bool init(std::string imagePath, const Rect& sourceRect, bool rotated, Size originalSize,
              Vec2 trimOffset);

    [[nodiscard]] const std::string& imagePath() const { return m_imagePath; }
    [[nodiscard]] const Rect& sourceRect() const { return m_sourceRect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    [[nodiscard]] Size size() const;
    [[nodiscard]] Size originalSize() const { return m_originalSize; }
    [[nodiscard]] Vec2 trimOffset() const { return m_trimOffset; }

    // The rectangle the trimmed pixels cover inside the untrimmed frame, in node space
    // (origin lower-left, y up): what a sprite of content size originalSize() draws into.
    [[nodiscard]] Rect trimmedRectInFrame() const;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    std::string m_imagePath;
    Rect m_sourceRect;
    bool m_rotated = false;
    Size m_originalSize;
    Vec2 m_trimOffset;
};

} // namespace engine
