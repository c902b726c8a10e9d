#pragma once

#include "engine/text/TextLayout.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

// A text label in the engine's font, drawn in the node's colour and opacity.
//
// Size: with auto size (the default) the content size is the measured text: the widest
// line by the engine's font metrics by the number of lines times the line height, so it is
// the same headless and on screen. With a fixed box (`setTextAreaSize`, non-zero) the content
// size is the box; the text wraps at spaces (or, for a word wider than the box, between
// characters) to the box width and is aligned inside the box. Lines below a full box are
// still drawn: nothing is clipped. "\n" always starts a new line.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(std::string text, float fontSize);

    void setText(std::string text);
    [[nodiscard]] const std::string& text() const { return m_text; }
    // In design units; values below 1 are raised to 1.
    void setFontSize(float size);
    [[nodiscard]] float fontSize() const { return m_fontSize; }

    // A zero size switches back to auto size.
    void setTextAreaSize(Size size);
    [[nodiscard]] Size textAreaSize() const { return m_areaSize; }
    [[nodiscard]] bool hasFixedArea() const {
        return m_areaSize.width > 0 && m_areaSize.height > 0;
    }

    void setHorizontalAlignment(HorizontalAlignment alignment);
    [[nodiscard]] HorizontalAlignment horizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(VerticalAlignment alignment);
    [[nodiscard]] VerticalAlignment verticalAlignment() const { return m_vAlignment; }

    // The lines as they are drawn, after wrapping, placed in the content rectangle.
    [[nodiscard]] const TextLayout& textLayout() const { return m_layout; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    bool init() override;
    Text() = default;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyTextPropertiesFrom(const Text& other);

private:
    void relayout();

    std::string m_text;
    float m_fontSize = 24;
    Size m_areaSize;
    HorizontalAlignment m_hAlignment = HorizontalAlignment::Left;
    VerticalAlignment m_vAlignment = VerticalAlignment::Top;
    TextLayout m_layout;
};

} // namespace engine
