/*
 * Draws a progress bar as a cropped picture. loadTexture sets the picture and the size, setPercent
 * stores the share to show, and draw turns filledRect into the matching part of the picture.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(std::string_view picture, PictureKind kind, float percent) {
    LoadingBar* bar = create();
    if (bar != nullptr) {
        bar->loadTexture(picture, kind);
        bar->setPercent(percent);
    }
    return bar;
}

void LoadingBar::loadTexture(std::string_view name, PictureKind kind) {
    m_picture = Picture::load(name, kind);
    // After a failed load the bar keeps its earlier size but draws nothing.
    if (!m_picture.empty()) {
        setContentSize(m_picture.size());
    }
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first because std::clamp would pass it through.
    m_percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

Rect LoadingBar::filledRect() const {
    Size size = contentSize();
    // A bar 200 wide at 25 percent fills 50 units, starting at 0 or, from right to left, at 150.
    float width = size.width * m_percent / 100;
    float x = m_direction == LoadingBarDirection::LeftToRight ? 0 : size.width - width;
    return {x, 0, width, size.height};
}

void LoadingBar::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    Rect filled = filledRect();
    Size size = contentSize();
    if (m_picture.empty() || filled.size.width <= 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    // The picture may be stretched over a content size of its own; crop in its units.
    Size picture = m_picture.size();
    // A picture 100 wide on a bar 200 wide gives 0.5, so a fill from 150 to 200 shows picture
    // units 75 to 100. The check above rules out division by zero.
    float sx = picture.width / size.width;
    float sy = picture.height / size.height;
    Rect region{filled.minX() * sx, filled.minY() * sy, filled.size.width * sx,
                filled.size.height * sy};
    m_picture.drawRegion(canvas, region, filled, nodeToWorld, displayedColor(), displayedOpacity());
}

Node* LoadingBar::cloneSelf() const {
    LoadingBar* copy = createAutoreleased<LoadingBar>();
    if (copy != nullptr) {
        copy->copyLoadingBarPropertiesFrom(*this);
    }
    return copy;
}

void LoadingBar::copyLoadingBarPropertiesFrom(const LoadingBar& other) {
    copyWidgetPropertiesFrom(other);
    m_picture = other.m_picture;
    m_percent = other.m_percent;
    m_direction = other.m_direction;
}

} // namespace engine
