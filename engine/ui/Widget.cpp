/*
 * Turns touches into highlight changes and callbacks, and shares them with the nearest enclosing
 * scroll view. A listener is registered when a touch-enabled widget enters the scene and removed
 * when it exits; it leads to touchDown, touchMove and touchUp, which call handleTouch and
 * forwardToScrollView. While m_touchTakenByScroll is set, moves leave the highlight alone and the
 * touch ends as Cancelled for this widget.
 */
#include "engine/ui/Widget.h"

#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's callbacks hold a bare pointer to this widget, so it must leave the dispatcher
    // before the widget is gone.
    detachListener();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) {
        return;
    }
    m_touchEnabled = enabled;
    // A widget that is not running gets its listener in onEnter instead.
    if (enabled && isRunning()) {
        attachListener();
    } else if (!enabled) {
        detachListener();
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    // Before the first attach there is no listener; attachListener passes the flag on then.
    if (m_listener) {
        m_listener->setSwallowsTouches(swallow);
    }
}

void Widget::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    if (!isVisibleInTree() || !worldBoundingBox().contains(worldPoint)) {
        return false;
    }
    // Parts of a scroll view's content outside its viewport are clipped away.
    for (Node* node = parent(); node != nullptr; node = node->parent()) {
        // The walk goes on past the first scroll view, since nested ones each clip the content.
        if (dynamic_cast<ScrollView*>(node) != nullptr &&
            !node->worldBoundingBox().contains(worldPoint)) {
            return false;
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) {
        attachListener();
    }
}

void Widget::onExit() {
    detachListener();
    m_highlighted = false;
    Node::onExit();
}

void Widget::attachListener() {
    if (!Director::isAlive()) {
        return;
    }
    // Created once and kept after detachListener, so entering the scene again reuses it.
    if (!m_listener) {
        TouchListener* listener = TouchListener::create(this);
        if (listener == nullptr) {
            return;
        }
        listener->onBegan = [this](const Touch& touch) { return touchDown(touch.worldPoint); };
        listener->onMoved = [this](const Touch& touch) { touchMove(touch.worldPoint); };
        listener->onEnded = [this](const Touch& touch) { touchUp(touch.worldPoint, false); };
        listener->onCancelled = [this](const Touch& touch) { touchUp(touch.worldPoint, true); };
        m_listener = listener;
    }
    m_listener->setSwallowsTouches(m_swallowTouches);
    Director::instance().touchDispatcher().addListener(m_listener.get());
}

void Widget::detachListener() {
    // A widget may be destroyed after the director, which must not be reached for then.
    if (m_listener && Director::isAlive()) {
        Director::instance().touchDispatcher().removeListener(m_listener.get());
    }
}

bool Widget::touchDown(Vec2 worldPoint) {
    if (!m_touchEnabled || !hitTest(worldPoint)) {
        return false;
    }
    // The touch callback may drop the last reference to this widget, while the calls after it
    // still use its members.
    Ref<Widget> keep(this);
    m_touchBegan = worldPoint;
    m_touchMoved = worldPoint;
    m_touchEnded = worldPoint;
    m_touchTakenByScroll = false;
    setHighlighted(true);
    handleTouch(TouchPhase::Began, worldPoint);
    forwardToScrollView(TouchPhase::Began, worldPoint);
    return true;
}

void Widget::touchMove(Vec2 worldPoint) {
    Ref<Widget> keep(this);
    m_touchMoved = worldPoint;
    // The scroll view hears of the move first, so if it takes the touch now, the highlight is
    // already left alone below.
    forwardToScrollView(TouchPhase::Moved, worldPoint);
    if (!m_touchTakenByScroll) {
        // Sliding off the widget ends the highlight and sliding back restores it within the same
        // touch.
        bool inside = hitTest(worldPoint);
        if (inside != m_highlighted) {
            setHighlighted(inside);
        }
    }
    handleTouch(TouchPhase::Moved, worldPoint);
}

void Widget::touchUp(Vec2 worldPoint, bool cancelled) {
    Ref<Widget> keep(this);
    m_touchEnded = worldPoint;
    // Must be worked out before the next line clears the flag. Only a touch lifted on the widget,
    // and not taken by scrolling, counts as Ended.
    bool ended = !cancelled && !m_touchTakenByScroll && hitTest(worldPoint);
    m_touchTakenByScroll = false;
    setHighlighted(false);
    TouchPhase phase = ended ? TouchPhase::Ended : TouchPhase::Cancelled;
    // The scroll view gets the touch's own outcome: a finger lifted outside the widget is
    // Cancelled for the widget but Ended for the scroll view.
    forwardToScrollView(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, worldPoint);
    handleTouch(phase, worldPoint);
}

void Widget::forwardToScrollView(TouchPhase phase, Vec2 worldPoint) {
    if (Widget* scrollView = enclosingScrollView()) {
        scrollView->interceptChildTouch(*this, phase, worldPoint);
    }
}

Widget* Widget::enclosingScrollView() const {
    // Starts at the parent, so a scroll view never finds itself, only one that it is nested in.
    for (Node* node = parent(); node != nullptr; node = node->parent()) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(node)) {
            return scrollView;
        }
    }
    return nullptr;
}

void Widget::handleTouch(TouchPhase phase, Vec2 worldPoint) {
    (void)worldPoint;
    if (m_touchCallback) {
        // A copy, so the callback may replace itself.
        TouchCallback callback = m_touchCallback;
        callback(*this, phase);
    }
}

void Widget::interceptChildTouch(Widget& child, TouchPhase phase, Vec2 worldPoint) {
    (void)child;
    (void)phase;
    (void)worldPoint;
}

Node* Widget::cloneSelf() const {
    Widget* copy = createAutoreleased<Widget>();
    if (copy != nullptr) {
        copy->copyWidgetPropertiesFrom(*this);
    }
    return copy;
}

// The touch callback is not copied, so a clone needs its own. The enabled flag goes through its
// setter, which keeps the listener in step.
void Widget::copyWidgetPropertiesFrom(const Widget& other) {
    copyNodePropertiesFrom(other);
    m_swallowTouches = other.m_swallowTouches;
    setTouchEnabled(other.m_touchEnabled);
}

} // namespace engine
