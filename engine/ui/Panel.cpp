/*
 * Fills a rectangle of the node's content size with one colour, if a background has been set. The
 * fill is drawn by draw, in node space, and its alpha combines the panel's own background opacity
 * with the displayed opacity of the node.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Canvas.h"

namespace engine {

Panel* Panel::create() {
    return createAutoreleased<Panel>();
}

Panel* Panel::create(Size size) {
    Panel* panel = create();
    if (panel != nullptr) {
        panel->setContentSize(size);
    }
    return panel;
}

bool Panel::init() {
    if (!Widget::init()) {
        return false;
    }
    // A panel's position therefore names its lower-left corner.
    setAnchorPoint({0, 0});
    return true;
}

void Panel::setBackgroundColor(Color3 color) {
    m_backgroundColor = color;
    m_hasBackground = true;
}

void Panel::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    if (!m_hasBackground) {
        return;
    }
    Size size = contentSize();
    // Adding 127 rounds to the nearest value: 128 and 129 give 16512 / 255, about 64.75, which
    // becomes 65. The result stays within 0 to 255, so the cast below loses nothing.
    unsigned alpha = (unsigned{m_backgroundOpacity} * displayedOpacity() + 127) / 255;
    if (alpha == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    canvas.fillPolygon(corners, nodeToWorld,
                       Color4{m_backgroundColor.r, m_backgroundColor.g, m_backgroundColor.b,
                              static_cast<unsigned char>(alpha)});
}

Node* Panel::cloneSelf() const {
    Panel* copy = createAutoreleased<Panel>();
    if (copy != nullptr) {
        copy->copyPanelPropertiesFrom(*this);
    }
    return copy;
}

void Panel::copyPanelPropertiesFrom(const Panel& other) {
    copyWidgetPropertiesFrom(other);
    // Copied field by field, since setBackgroundColor would switch the background on even when the
    // other panel has none.
    m_hasBackground = other.m_hasBackground;
    m_backgroundColor = other.m_backgroundColor;
    m_backgroundOpacity = other.m_backgroundOpacity;
}

} // namespace engine
