#pragma once

#include "engine/base/Ref.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// The phases of one touch as a widget reports them.
enum class TouchPhase {
    Began,     // the touch went down on the widget
    Moved,     // the touch moved (it may have left the widget)
    Ended,     // the touch was lifted on the widget
    Cancelled, // the touch was lifted elsewhere, or the system took it away
};

// The base of user-interface widgets: a node that can take touches.
//
// Touch: off by default (buttons switch it on; a panel that should block what lies beneath,
// such as a dialog backdrop, switches it on too). A touch-enabled widget claims a touch that
// goes down inside its world bounding box, provided the widget and every ancestor are
// visible, it is running, and the point is inside every enclosing scroll view's viewport.
// It then receives Began, any number of Moved, and Ended (lifted inside its bounds) or
// Cancelled (lifted outside). A swallowing widget (the default) keeps a claimed touch from
// everything drawn beneath it; a non-swallowing one lets the touch go on as well.
//
// Widgets inside a scroll view hand their touches on to it too, so a list can be dragged by
// its items; once the drag passes the scroll threshold the item loses its highlight and the
// touch ends as Cancelled.
//
// Callbacks are not copied by clone(): a clone has no touch callback until one is set.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget& sender, TouchPhase phase)>;

    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowingTouches() const { return m_swallowTouches; }

    // Replaces the callback; an empty function removes it. The callback may change or
    // remove this widget (it is kept alive for the call).
    void setTouchCallback(TouchCallback callback) { m_touchCallback = std::move(callback); }
    [[nodiscard]] bool hasTouchCallback() const { return static_cast<bool>(m_touchCallback); }

    // True while a claimed touch is down inside the widget (a pressed button).
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // True when `worldPoint` lies in the widget's world bounding box (edges included), the
    // widget is visible in the tree and inside every enclosing scroll view's viewport.
    [[nodiscard]] virtual bool hitTest(Vec2 worldPoint) const;
    // Where the current (or last) touch went down, last moved and was lifted, in world space.
    [[nodiscard]] Vec2 touchBeganPosition() const { return m_touchBegan; }
    [[nodiscard]] Vec2 touchMovedPosition() const { return m_touchMoved; }
    [[nodiscard]] Vec2 touchEndedPosition() const { return m_touchEnded; }

    void onEnter() override;
    void onExit() override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Widget();
    ~Widget() override;

    // Subclasses react to the phases here (pressed state, scrolling) and call the base,
    // which runs the callback. `worldPoint` is where the touch is now.
    virtual void handleTouch(TouchPhase phase, Vec2 worldPoint);
    // Called by a child widget of a scroll view with the child's touches; other widgets
    // ignore them.
    virtual void interceptChildTouch(Widget& child, TouchPhase phase, Vec2 worldPoint);

    [[nodiscard]] Node* cloneSelf() const override;
    void copyWidgetPropertiesFrom(const Widget& other);

private:
    friend class ScrollView;

    void attachListener();
    void detachListener();
    bool touchDown(Vec2 worldPoint);
    void touchMove(Vec2 worldPoint);
    void touchUp(Vec2 worldPoint, bool cancelled);
    void forwardToScrollView(TouchPhase phase, Vec2 worldPoint);
    [[nodiscard]] Widget* enclosingScrollView() const;

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_highlighted = false;
    TouchCallback m_touchCallback;
    Vec2 m_touchBegan;
    Vec2 m_touchMoved;
    Vec2 m_touchEnded;
    // Set by an enclosing scroll view that took the touch over for scrolling.
    bool m_touchTakenByScroll = false;
    Ref<TouchListener> m_listener;
};

} // namespace engine
