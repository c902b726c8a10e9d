#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string_view>

namespace engine {

enum class LoadingBarDirection {
    LeftToRight, // grows from the left edge
    RightToLeft, // grows from the right edge
};

// A progress bar: its picture cropped to `percent` of its width from the growing edge.
// Size follows the picture.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(std::string_view picture, PictureKind kind = PictureKind::Frame,
                              float percent = 0);

    void loadTexture(std::string_view name, PictureKind kind = PictureKind::Frame);
    [[nodiscard]] const Picture& picture() const { return m_picture; }

    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    [[nodiscard]] float percent() const { return m_percent; }
    void setDirection(LoadingBarDirection direction) { m_direction = direction; }
    [[nodiscard]] LoadingBarDirection direction() const { return m_direction; }

    // The shown part of the bar in node space.
    [[nodiscard]] Rect filledRect() const;

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    LoadingBar() = default;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyLoadingBarPropertiesFrom(const LoadingBar& other);

private:
    Picture m_picture;
    float m_percent = 0;
    LoadingBarDirection m_direction = LoadingBarDirection::LeftToRight;
};

} // namespace engine
