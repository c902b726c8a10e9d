/*
 * Shows a window onto a larger container node and moves that node to scroll. The container's
 * position is the content offset: 0 shows the bottom or left end, and the most negative value
 * shows the top or right end. Touches on the view and those reported for its children meet in
 * trackTouch, which moves the container and, if it is let go past an end, schedules springBack.
 * visit clips the children to the view and draws the scroll bar over them. A clone gives up its
 * own container and adopts the copied one in onChildrenChanged.
 */
#include "engine/ui/ScrollView.h"

#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kSpringDuration = 0.2f;
constexpr float kScrollBarWidth = 6;
// Names the scheduled spring, so that a new touch or a call to setContentOffset can cancel it.
constexpr const char* kSpringKey = "ScrollView.springBack";

// The content holder of a scroll view. Its own class so that a cloned scroll view can
// recognise the cloned container among its children.
class ScrollContainer : public Node {
public:
    static ScrollContainer* create() { return createAutoreleased<ScrollContainer>(); }
    // Public only because the class is private to this file.
    ScrollContainer() = default;

protected:
    [[nodiscard]] Node* cloneSelf() const override {
        ScrollContainer* copy = create();
        if (copy != nullptr) {
            copy->copyNodePropertiesFrom(*this);
        }
        return copy;
    }
};

} // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

ScrollView* ScrollView::create(Size viewSize, ScrollDirection direction) {
    ScrollView* view = create();
    if (view != nullptr) {
        view->setContentSize(viewSize);
        view->setDirection(direction);
    }
    return view;
}

bool ScrollView::init() {
    if (!Panel::init()) {
        return false;
    }
    ScrollContainer* container = ScrollContainer::create();
    if (container == nullptr) {
        return false;
    }
    container->setAnchorPoint({0, 0});
    // Set before addChild, so that onChildrenChanged finds a container and returns instead of
    // adopting this one.
    m_container = container;
    addChild(container);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

void ScrollView::setDirection(ScrollDirection direction) {
    m_direction = direction;
    // Clamping again for the new direction also puts the offset on the other axis back to 0.
    setContentOffset(contentOffset());
}

Size ScrollView::innerContainerSize() const {
    return m_container != nullptr ? m_container->contentSize() : Size{};
}

void ScrollView::setInnerContainerSize(Size size) {
    if (m_container == nullptr) {
        return;
    }
    Size view = contentSize();
    Size raised{std::max(size.width, view.width), std::max(size.height, view.height)};
    Size old = m_container->contentSize();
    Vec2 offset = m_container->position();
    if (m_direction == ScrollDirection::Vertical) {
        // Keep the content's top edge where it is on screen.
        offset.y += old.height - raised.height;
    }
    // The size must be set before the clamp, because clampOffset reads its limits from the
    // container.
    m_container->setContentSize(raised);
    m_container->setPosition(clampOffset(offset));
    onContentOffsetChanged();
}

void ScrollView::setContentSize(Size size) {
    // Read before the base class overwrites it; the difference is needed below.
    Size old = contentSize();
    Panel::setContentSize(size);
    if (m_container == nullptr) {
        return;
    }
    Size inner = m_container->contentSize();
    Vec2 offset = m_container->position();
    if (m_direction == ScrollDirection::Vertical) {
        // Keeps the content's top edge at the same distance from the view's top. With content 300
        // high, a view growing from 100 to 150 takes a top offset of -200 to -150.
        offset.y += size.height - old.height;
    }
    m_container->setContentSize(
        {std::max(inner.width, size.width), std::max(inner.height, size.height)});
    m_container->setPosition(clampOffset(offset));
    onContentOffsetChanged();
}

Vec2 ScrollView::contentOffset() const {
    return m_container != nullptr ? m_container->position() : Vec2{};
}

// The offset that shows the far end: a view of 100 on content of 300 gives -200. The min with 0
// keeps this limit from rising above the maximum, which std::clamp requires.
Vec2 ScrollView::minContentOffset() const {
    Size view = contentSize();
    Size inner = innerContainerSize();
    if (m_direction == ScrollDirection::Vertical) {
        return {0, std::min(0.0f, view.height - inner.height)};
    }
    return {std::min(0.0f, view.width - inner.width), 0};
}

Vec2 ScrollView::maxContentOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 low = minContentOffset();
    Vec2 high = maxContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(Vec2 offset) {
    // A spring still running would overwrite the new offset on its next step.
    unschedule(kSpringKey);
    moveContainerTo(clampOffset(offset));
}

void ScrollView::scrollToTop() {
    // Because y points up, the top of vertical content is the lowest offset. In a horizontal view,
    // "top" means the left end and "bottom" the right.
    setContentOffset(m_direction == ScrollDirection::Vertical ? minContentOffset()
                                                              : maxContentOffset());
}

void ScrollView::scrollToBottom() {
    setContentOffset(m_direction == ScrollDirection::Vertical ? maxContentOffset()
                                                              : minContentOffset());
}

// Does not clamp, since dragging and springing back need offsets past the ends. Callers limit the
// offset themselves.
void ScrollView::moveContainerTo(Vec2 offset) {
    if (m_container == nullptr) {
        return;
    }
    m_container->setPosition(offset);
    onContentOffsetChanged();
}

void ScrollView::handleTouch(TouchPhase phase, Vec2 worldPoint) {
    trackTouch(phase, worldPoint, nullptr);
    Widget::handleTouch(phase, worldPoint);
}

void ScrollView::interceptChildTouch(Widget& child, TouchPhase phase, Vec2 worldPoint) {
    // With touch off on the view, touches on its children do not scroll it either.
    if (isTouchEnabled()) {
        trackTouch(phase, worldPoint, &child);
    }
}

// A touch may arrive twice, from a non-swallowing child and from this view's own listener;
// every step is computed from where the drag started, so the second report changes nothing.
void ScrollView::trackTouch(TouchPhase phase, Vec2 worldPoint, Widget* child) {
    switch (phase) {
    case TouchPhase::Began:
        if (!m_tracking) {
            m_tracking = true;
            m_dragging = false;
            m_dragStartWorld = worldPoint;
            m_dragStartOffset = contentOffset();
            // Touching a view that is springing back stops it where it is, and the drag goes on
            // from there.
            unschedule(kSpringKey);
        }
        return;
    case TouchPhase::Moved: {
        if (!m_tracking) {
            return;
        }
        // Smaller movements still count as a tap. Once passed, the threshold is not tested again
        // until the next touch, so moving back to the start does not end the drag.
        if (!m_dragging && worldPoint.distance(m_dragStartWorld) >= kScrollThreshold) {
            m_dragging = true;
        }
        if (!m_dragging) {
            return;
        }
        if (child != nullptr) {
            // Reached only in a real drag, so a tap with a slight slip leaves the child as it was.
            child->m_touchTakenByScroll = true;
            child->setHighlighted(false);
        }
        // Both points are converted so that the content follows the finger in a scaled view: at
        // scale 2, a move of 20 world units scrolls by 10.
        Vec2 delta = convertToNodeSpace(worldPoint) - convertToNodeSpace(m_dragStartWorld);
        Vec2 offset = m_dragStartOffset;
        if (m_direction == ScrollDirection::Vertical) {
            offset.y += delta.y;
        } else {
            offset.x += delta.x;
        }
        if (m_bounce) {
            // Pulling past an end is allowed up to one view length.
            Vec2 low = minContentOffset();
            Size view = contentSize();
            offset.x = std::clamp(offset.x, low.x - view.width, view.width);
            // With a view of 100 and a lowest offset of -200, y may go from -300 to 100.
            offset.y = std::clamp(offset.y, low.y - view.height, view.height);
        } else {
            offset = clampOffset(offset);
        }
        moveContainerTo(offset);
        return;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!m_tracking) {
            return;
        }
        m_tracking = false;
        m_dragging = false;
        // The spring starts only when the content was left past an end; within the limits it stays
        // where it is.
        if (!(clampOffset(contentOffset()) == contentOffset())) {
            m_springFrom = contentOffset();
            m_springElapsed = 0;
            schedule([this](float dt) { springBack(dt); }, kSpringKey);
        }
        return;
    }
}

void ScrollView::springBack(float dt) {
    m_springElapsed += dt;
    // Worked out anew on each step from the starting offset, so a change of content size during
    // the spring is taken into account.
    Vec2 target = clampOffset(m_springFrom);
    float t = std::min(1.0f, m_springElapsed / kSpringDuration);
    // Ease out: fast at first, settling on the end.
    float eased = 1 - (1 - t) * (1 - t);
    moveContainerTo(m_springFrom + (target - m_springFrom) * eased);
    if (t >= 1) {
        unschedule(kSpringKey);
    }
}

void ScrollView::visit(Canvas& canvas, const AffineTransform& parentToWorld) const {
    if (!isVisible()) {
        return;
    }
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    Size view = contentSize();
    const Vec2 corners[4] = {{0, 0}, {view.width, 0}, {view.width, view.height}, {0, view.height}};
    // The view's rectangle becomes the clip shape for everything drawn up to popClip, which must
    // be reached on each path from here.
    canvas.beginStencil(0);
    canvas.fillPolygon(corners, toWorld, Color4{255, 255, 255, 255});
    canvas.endStencil(false);
    // Takes the parent's transform, not toWorld, which already includes this node's own.
    Panel::visit(canvas, parentToWorld);

    Size inner = innerContainerSize();
    unsigned alpha = (unsigned{m_scrollBarOpacity} * displayedOpacity() + 127) / 255;
    bool vertical = m_direction == ScrollDirection::Vertical;
    float viewLength = vertical ? view.height : view.width;
    float innerLength = vertical ? inner.height : inner.width;
    if (m_scrollBarEnabled && alpha > 0 && innerLength > viewLength && viewLength > 0) {
        // The bar takes the same share of the view as the view does of the content: 100 of 400
        // gives a length of 25, with 75 left to travel.
        float length = viewLength * viewLength / innerLength;
        Vec2 offset = contentOffset();
        // How far the view has moved from the content's start (the top, or the left edge),
        // 0 to 1; the bar moves the same share of its track.
        float range = innerLength - viewLength;
        // Continuing those numbers, the range is 300. Offset -300 gives 0 and puts the bar at y
        // 75, the top; offset 0 gives 1 and puts it at y 0.
        float done = vertical ? (offset.y + range) / range : -offset.x / range;
        // A pull past an end would otherwise push the bar out of its track.
        done = std::clamp(done, 0.0f, 1.0f);
        float travel = viewLength - length;
        Rect bar = vertical ? Rect{view.width - kScrollBarWidth, (1 - done) * travel,
                                   kScrollBarWidth, length}
                            : Rect{done * travel, 0, length, kScrollBarWidth};
        const Vec2 barCorners[4] = {{bar.minX(), bar.minY()},
                                    {bar.maxX(), bar.minY()},
                                    {bar.maxX(), bar.maxY()},
                                    {bar.minX(), bar.maxY()}};
        canvas.fillPolygon(barCorners, toWorld,
                           Color4{128, 128, 128, static_cast<unsigned char>(alpha)});
    }
    canvas.popClip();
}

void ScrollView::draw(Canvas& canvas, const AffineTransform& nodeToWorld) const {
    Panel::draw(canvas, nodeToWorld);
}

void ScrollView::onChildrenChanged() {
    // Only a view without a container looks for one, which is the state a clone is in after
    // copyScrollViewPropertiesFrom.
    if (m_container != nullptr) {
        return;
    }
    for (Node* child : children()) {
        if (dynamic_cast<ScrollContainer*>(child) != nullptr) {
            m_container = child;
            onContainerAdopted();
            return;
        }
    }
}

Node* ScrollView::cloneSelf() const {
    ScrollView* copy = createAutoreleased<ScrollView>();
    if (copy != nullptr) {
        copy->copyScrollViewPropertiesFrom(*this);
    }
    return copy;
}

void ScrollView::copyScrollViewPropertiesFrom(const ScrollView& other) {
    copyPanelPropertiesFrom(other);
    // The clone's own empty container gives way to the clone of the template's, which
    // arrives as an ordinary child right after this.
    if (m_container != nullptr) {
        Node* own = m_container;
        // Cleared before the removal, so that m_container does not point to a node that may be
        // released.
        m_container = nullptr;
        removeChild(own);
    }
    // Assigned directly because there is no container to clamp yet. It has to be in place before
    // the adoption, when a subclass may lay out its content by direction.
    m_direction = other.m_direction;
    m_bounce = other.m_bounce;
    m_scrollBarEnabled = other.m_scrollBarEnabled;
    m_scrollBarOpacity = other.m_scrollBarOpacity;
}

} // namespace engine
