/*
 * Lays out a text label and draws its lines. The setters here store a value and call relayout,
 * which rebuilds m_layout and the content size together, so draw only reads finished lines.
 */
#include "engine/ui/Text.h"

#include "engine/render/Canvas.h"

#include <cmath>

namespace engine {

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(std::string text, float fontSize) {
    Text* label = create();
    if (label != nullptr) {
        // NaN, infinities and sizes below 1 become 1. The field is set directly because setText
        // below lays out once for both values.
        label->m_fontSize = std::isfinite(fontSize) && fontSize >= 1 ? fontSize : 1;
        label->setText(std::move(text));
    }
    return label;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    // Gives even an empty label a valid layout and content size before a setter runs.
    relayout();
    return true;
}

void Text::setText(std::string text) {
    m_text = std::move(text);
    relayout();
}

void Text::setFontSize(float size) {
    m_fontSize = std::isfinite(size) && size >= 1 ? size : 1;
    relayout();
}

void Text::setTextAreaSize(Size size) {
    m_areaSize = size;
    relayout();
}

void Text::setHorizontalAlignment(HorizontalAlignment alignment) {
    m_hAlignment = alignment;
    relayout();
}

void Text::setVerticalAlignment(VerticalAlignment alignment) {
    m_vAlignment = alignment;
    relayout();
}

void Text::relayout() {
    // An empty box asks for auto size. Both sides must be above 0, so an area of 200 by 0 also
    // counts as auto.
    Size box = hasFixedArea() ? m_areaSize : Size{};
    m_layout = TextLayout::layout(m_text, m_fontSize, box, m_hAlignment, m_vAlignment);
    setContentSize(hasFixedArea() ? m_areaSize : m_layout.size());
}

void Text::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    unsigned char opacity = displayedOpacity();
    if (opacity == 0) {
        return;
    }
    Color3 color = displayedColor();
    for (const TextLayout::Line& line : m_layout.lines()) {
        // An empty line can be skipped without shifting the others, as each line has its own
        // baseline start.
        if (!line.text.empty()) {
            canvas.drawText(line.text, m_fontSize, line.baselineStart, nodeToWorld,
                            Color4{color.r, color.g, color.b, opacity});
        }
    }
}

Node* Text::cloneSelf() const {
    Text* copy = createAutoreleased<Text>();
    if (copy != nullptr) {
        copy->copyTextPropertiesFrom(*this);
    }
    return copy;
}

void Text::copyTextPropertiesFrom(const Text& other) {
    copyWidgetPropertiesFrom(other);
    m_text = other.m_text;
    m_fontSize = other.m_fontSize;
    m_areaSize = other.m_areaSize;
    m_hAlignment = other.m_hAlignment;
    m_vAlignment = other.m_vAlignment;
    m_layout = other.m_layout;
}

} // namespace engine
