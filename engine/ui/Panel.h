#pragma once

#include "engine/ui/Widget.h"

namespace engine {

// A layout widget: a rectangle of its content size that can fill itself with a solid colour.
//
// The background has its own opacity, multiplied with the node's displayed opacity, so a
// dialog backdrop can be black at background opacity 255 and fade in through the node's
// opacity (0 to 180). Children are not clipped. Touch is off by default; a touch-enabled
// panel swallows every touch inside it, which is how dialogs block what lies beneath.
class Panel : public Widget {
public:
    static Panel* create();
    static Panel* create(Size size);

    // Setting a colour switches the solid background on.
    void setBackgroundColor(Color3 color);
    void removeBackground() { m_hasBackground = false; }
    [[nodiscard]] bool hasBackground() const { return m_hasBackground; }
    [[nodiscard]] Color3 backgroundColor() const { return m_backgroundColor; }
    // 0 (transparent) to 255 (opaque); 255 by default.
    void setBackgroundOpacity(unsigned char opacity) { m_backgroundOpacity = opacity; }
    [[nodiscard]] unsigned char backgroundOpacity() const { return m_backgroundOpacity; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    bool init() override;
    Panel() = default;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyPanelPropertiesFrom(const Panel& other);

private:
    bool m_hasBackground = false;
    Color3 m_backgroundColor = Color3::black();
    unsigned char m_backgroundOpacity = 255;
};

} // namespace engine
