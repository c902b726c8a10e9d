#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

#include <cstddef>
#include <vector>

namespace engine {

class Node;

// Delivers touches from the window (or the test harness) to touch listeners.
//
// Priority: what is drawn on top gets a touch first, i.e. the reverse of the running
// scene's draw order (children with negative z beneath their parent, higher z above,
// later arrivals above earlier ones at equal z). Listeners of one node keep their order
// of registration; listeners without an owner come last.
//
// A listener takes part in a Began only when it is enabled and its owner is running, not
// paused and visible in the tree (the owner and every ancestor visible) in the running
// scene. The first claiming listener that swallows ends the search. Moved, Ended and
// Cancelled go to the listeners that claimed the touch, in the order they claimed it,
// while they stay registered, enabled and their owner not paused.
//
// During a fade between scenes new touches are ignored. A Began for a touch id that is
// still down first cancels the old touch. Events for unknown ids are ignored.
// Adding or removing listeners during dispatch is safe: a removed listener gets nothing
// more, one added gets only touches that begin later.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    ~TouchDispatcher();

    // Retains the listener. Adding a registered listener again does nothing.
    void addListener(TouchListener* listener);
    void removeListener(TouchListener* listener);
    void removeListenersOf(const Node* owner);
    void removeAllListeners();
    [[nodiscard]] std::size_t listenerCount() const;
    [[nodiscard]] std::size_t listenerCountOf(const Node* owner) const;

    // Window points: frame pixels, origin top-left, y down.
    void touchBegan(int id, Vec2 windowPoint);
    void touchMoved(int id, Vec2 windowPoint);
    void touchEnded(int id, Vec2 windowPoint);
    // The system took the touch away (or the harness cancels it).
    void touchCancelled(int id, Vec2 windowPoint);
    // Cancels every touch that is down (the app goes to the background).
    void cancelAllTouches();

    [[nodiscard]] std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct ActiveTouch {
        Touch touch;
        std::vector<Ref<TouchListener>> claimers;
    };

    void deliver(int id, Vec2 windowPoint, Phase phase);
    void finish(ActiveTouch& active, Phase phase);
    [[nodiscard]] std::vector<Ref<TouchListener>> candidatesInPriorityOrder() const;
    [[nodiscard]] ActiveTouch* findTouch(int id);

    std::vector<Ref<TouchListener>> m_listeners;
    std::vector<ActiveTouch> m_touches;
};

} // namespace engine
