#pragma once

#include "engine/ui/Panel.h"

namespace engine {

enum class ScrollDirection { Vertical, Horizontal };

// A viewport of its content size onto a larger inner container that the player drags along
// one axis. Content goes into `innerContainer()`; what lies outside the viewport is clipped
// when drawn and takes no touches.
//
// Content offset: the inner container's position inside the view (its lower-left corner).
// (0, 0) puts the container's bottom (or left) edge on the view's; a vertical offset of
// (0, -d) shows the content from height d upwards at the view's bottom. The offset always
// stays in [minContentOffset, maxContentOffset] except while a bouncing drag pulls it past
// an end; it springs back when the touch is lifted.
//
// Touch: on by default and not swallowing, so widgets under the view still see touches that
// start on it. Widgets inside the container pass their touches on (see Widget), so the list
// scrolls also when a drag starts on an item. A drag scrolls once it has moved 10 units.
//
// Clone: the inner container and its content are cloned with the view.
class ScrollView : public Panel {
public:
    static constexpr float kScrollThreshold = 10;

    static ScrollView* create();
    static ScrollView* create(Size viewSize, ScrollDirection direction);

    void setDirection(ScrollDirection direction);
    [[nodiscard]] ScrollDirection direction() const { return m_direction; }

    // Owned by the view (a child of it).
    [[nodiscard]] Node* innerContainer() const { return m_container; }
    // Raised to at least the view's size. Keeps the content's top edge (vertical) or left
    // edge (horizontal) where it is on screen, within the new range.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size innerContainerSize() const;

    [[nodiscard]] Vec2 contentOffset() const;
    // Clamped to the scroll range (only the scroll axis moves).
    void setContentOffset(Vec2 offset);
    // The range of offsets: max is 0, min is view size minus container size (not above 0).
    [[nodiscard]] Vec2 minContentOffset() const;
    [[nodiscard]] Vec2 maxContentOffset() const;
    void scrollToTop();
    void scrollToBottom();

    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return m_bounce; }

    // The scroll bar is a thin bar along the right (or bottom) edge, shown while the content
    // is larger than the view; opacity 0 hides it as well as `setScrollBarEnabled(false)`.
    void setScrollBarEnabled(bool enabled) { m_scrollBarEnabled = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    void setScrollBarOpacity(unsigned char opacity) { m_scrollBarOpacity = opacity; }
    [[nodiscard]] unsigned char scrollBarOpacity() const { return m_scrollBarOpacity; }
    // True while the player drags the content.
    [[nodiscard]] bool isDragging() const { return m_dragging; }

    void setContentSize(Size size) override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld) const override;
    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    ScrollView() = default;
    bool init() override;

    // Called after the offset or the container size changed.
    virtual void onContentOffsetChanged() {}
    // Sets the offset without clamping (bounce), then calls onContentOffsetChanged.
    void moveContainerTo(Vec2 offset);
    [[nodiscard]] Vec2 clampOffset(Vec2 offset) const;

    void handleTouch(TouchPhase phase, Vec2 worldPoint) override;
    void interceptChildTouch(Widget& child, TouchPhase phase, Vec2 worldPoint) override;
    void onChildrenChanged() override;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyScrollViewPropertiesFrom(const ScrollView& other);
    // A clone receives the cloned container as an ordinary child and adopts it; subclasses
    // rebuild their bookkeeping from its children here.
    virtual void onContainerAdopted() {}

private:
    void trackTouch(TouchPhase phase, Vec2 worldPoint, Widget* child);
    void springBack(float dt);

    ScrollDirection m_direction = ScrollDirection::Vertical;
    Node* m_container = nullptr; // a child; non-owning
    bool m_bounce = true;
    bool m_scrollBarEnabled = true;
    unsigned char m_scrollBarOpacity = 100;
    bool m_dragging = false;
    bool m_tracking = false;
    Vec2 m_dragStartWorld;
    Vec2 m_dragStartOffset;
    Vec2 m_springFrom;
    float m_springElapsed = 0;
};

} // namespace engine
