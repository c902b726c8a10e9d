/*
 * Implements a button that picks one of three pictures from its brightness and touch state, then
 * draws a centred title over it. Only the normal picture drives the content size; the others are
 * stretched to the same rectangle. State is evaluated at draw time, so setters just store values,
 * apart from those that load a picture or refit the size.
 */
#include "engine/ui/Button.h"

#include "engine/render/Canvas.h"
#include "engine/text/Font.h"

namespace engine {

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled,
                       PictureKind kind) {
    Button* button = create();
    if (button != nullptr) {
        button->loadTextures(normal, pressed, disabled, kind);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // Touch is switched on only after the base initialisation has succeeded.
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(std::string_view normal, std::string_view pressed,
                          std::string_view disabled, PictureKind kind) {
    loadTextureNormal(normal, kind);
    loadTexturePressed(pressed, kind);
    loadTextureDisabled(disabled, kind);
}

void Button::loadTextureNormal(std::string_view name, PictureKind kind) {
    m_normal = Picture::load(name, kind);
    fitToPicture();
}

void Button::loadTexturePressed(std::string_view name, PictureKind kind) {
    m_pressed = Picture::load(name, kind);
}

void Button::loadTextureDisabled(std::string_view name, PictureKind kind) {
    m_disabled = Picture::load(name, kind);
}

// Turning fitting on resizes at once; turning it off keeps the current size.
void Button::setFitsPicture(bool fits) {
    m_fitsPicture = fits;
    fitToPicture();
}

void Button::fitToPicture() {
    // An empty normal picture leaves the content size alone.
    if (m_fitsPicture && !m_normal.empty()) {
        setContentSize(m_normal.size());
    }
}

const Picture& Button::currentPicture() const {
    // Not being bright wins over being pressed, so a grey button never shows its pressed picture.
    if (!m_bright) {
        return m_disabled.empty() ? m_normal : m_disabled;
    }
    if (isHighlighted() && !m_pressed.empty()) {
        return m_pressed;
    }
    return m_normal;
}

void Button::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    Size size = contentSize();
    Rect destination{{0, 0}, size};
    // Only the picture's rectangle grows. A 100 by 40 button with zoom 0.1 draws at 110 by 44 from
    // (-5, -2), which keeps its centre in place.
    if (isHighlighted() && m_bright && m_pressedZoom != 0) {
        float zoom = 1 + m_pressedZoom;
        Size zoomed = size * zoom;
        destination = {(size.width - zoomed.width) / 2, (size.height - zoomed.height) / 2,
                       zoomed.width, zoomed.height};
    }
    currentPicture().draw(canvas, destination, nodeToWorld, displayedColor(), displayedOpacity(),
                          isDrawnGrey());
    if (m_title.empty()) {
        return;
    }
    const Font& font = Font::instance();
    float width = font.lineWidth(m_title, m_titleFontSize);
    float ascender = font.ascender(m_titleFontSize);
    float descender = font.descender(m_titleFontSize);
    // The title is centred on the unzoomed size, so it stays put during a press. Vertically the
    // span from descender to ascender is centred: height 40, ascender 20 and descender -6 put the
    // baseline at 13, leaving 7 free above and below.
    Vec2 baseline{(size.width - width) / 2, (size.height - ascender - descender) / 2};
    Color3 tint = displayedColor();
    // Multiplies two channels as fractions of 255, rounded to nearest; a white tint leaves the
    // title colour unchanged. For example, 100 and 129 give 51.
    auto mix = [](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>((unsigned{a} * b + 127) / 255);
    };
    canvas.drawText(m_title, m_titleFontSize, baseline, nodeToWorld,
                    Color4{mix(m_titleColor.r, tint.r), mix(m_titleColor.g, tint.g),
                           mix(m_titleColor.b, tint.b), displayedOpacity()});
}

Node* Button::cloneSelf() const {
    Button* copy = createAutoreleased<Button>();
    if (copy != nullptr) {
        copy->copyButtonPropertiesFrom(*this);
    }
    return copy;
}

// Fields are assigned directly rather than through the loaders, so nothing is loaded again or
// refitted here. A new Button property must be added to this list, or clones will keep its
// default.
void Button::copyButtonPropertiesFrom(const Button& other) {
    copyWidgetPropertiesFrom(other);
    m_normal = other.m_normal;
    m_pressed = other.m_pressed;
    m_disabled = other.m_disabled;
    m_bright = other.m_bright;
    m_fitsPicture = other.m_fitsPicture;
    m_pressedZoom = other.m_pressedZoom;
    m_title = other.m_title;
    m_titleFontSize = other.m_titleFontSize;
    m_titleColor = other.m_titleColor;
}

} // namespace engine
