/*
 * Turns window touches into listener callbacks and remembers who claimed each touch. touchBegan
 * offers a new touch to the visible listeners from the top of the drawing down and stores it in
 * m_touches with its claimers. Moves, ends and cancels then go through deliver, which looks the
 * touch up by id and calls those claimers without ranking again.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/input/DrawOrder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

bool ownerAccepts(const TouchListener& listener) {
    const Node* owner = listener.owner();
    return owner == nullptr || (owner->isRunning() && !owner->isPaused());
}

} // namespace

TouchDispatcher::~TouchDispatcher() {
    removeAllListeners();
}

void TouchDispatcher::addListener(TouchListener* listener) {
    if (listener == nullptr || listener->m_registered) {
        return;
    }
    listener->m_registered = true;
    m_listeners.emplace_back(listener);
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    // Clearing the flag also stops a dispatch under way, and later events of touches this listener
    // claimed: the claimers lists keep their reference, but the flag is tested before each
    // callback.
    listener->m_registered = false;
    std::erase(m_listeners, Ref<TouchListener>(listener));
}

void TouchDispatcher::removeListenersOf(const Node* owner) {
    if (owner == nullptr) {
        return;
    }
    std::erase_if(m_listeners, [owner](const Ref<TouchListener>& listener) {
        if (listener->owner() != owner) {
            return false;
        }
        listener->m_registered = false;
        return true;
    });
}

void TouchDispatcher::removeAllListeners() {
    std::vector<Ref<TouchListener>> listeners;
    listeners.swap(m_listeners);
    for (const auto& listener : listeners) {
        listener->m_registered = false;
    }
    // Touches that are down are forgotten without onCancelled, and their later events find no
    // entry.
    m_touches.clear();
}

std::size_t TouchDispatcher::listenerCount() const {
    return m_listeners.size();
}

// A null owner counts the listeners without an owner, whereas removeListenersOf does nothing for
// null.
std::size_t TouchDispatcher::listenerCountOf(const Node* owner) const {
    return static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(),
                      [owner](const auto& listener) { return listener->owner() == owner; }));
}

std::vector<Ref<TouchListener>> TouchDispatcher::candidatesInPriorityOrder() const {
    return rankByDrawOrder(m_listeners, Director::instance().runningScene(), true);
}

// The pointer refers into m_touches, so it must not be used after the vector grows or shrinks.
TouchDispatcher::ActiveTouch* TouchDispatcher::findTouch(int id) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [id](const ActiveTouch& active) { return active.touch.id == id; });
    return it != m_touches.end() ? &*it : nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 windowPoint) {
    // This comes before the transition check, so a stale touch with the same id is cancelled even
    // when the new one is ignored.
    if (findTouch(id) != nullptr) {
        touchCancelled(id, windowPoint);
    }
    Director& director = Director::instance();
    if (director.isInTransition()) {
        return;
    }
    ActiveTouch active;
    active.touch.id = id;
    active.touch.windowPoint = windowPoint;
    active.touch.worldPoint = director.windowToDesign(windowPoint);
    active.touch.startWorldPoint = active.touch.worldPoint;
    active.touch.previousWorldPoint = active.touch.worldPoint;
    for (const Ref<TouchListener>& listener : candidatesInPriorityOrder()) {
        // An earlier callback may have removed, disabled or paused this one.
        if (!listener->m_registered || !listener->isEnabled() || !ownerAccepts(*listener) ||
            !listener->onBegan) {
            continue;
        }
        // Swallowing counts only together with a claim: a swallowing listener that returns false
        // lets the search go on.
        if (listener->onBegan(active.touch)) {
            active.claimers.push_back(listener);
            if (listener->swallowsTouches()) {
                break;
            }
        }
    }
    // An unclaimed touch is not stored, so its later events are dropped in deliver. The touch is
    // added after the search, so findTouch does not see it while the onBegan callbacks run.
    if (!active.claimers.empty()) {
        m_touches.push_back(std::move(active));
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 windowPoint) {
    deliver(id, windowPoint, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 windowPoint) {
    deliver(id, windowPoint, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, Vec2 windowPoint) {
    deliver(id, windowPoint, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    while (!m_touches.empty()) {
        ActiveTouch& active = m_touches.front();
        // The id and point are passed by value, as deliver erases this entry. That erasure is also
        // what moves the loop on.
        deliver(active.touch.id, active.touch.windowPoint, Phase::Cancelled);
    }
}

void TouchDispatcher::deliver(int id, Vec2 windowPoint, Phase phase) {
    ActiveTouch* found = findTouch(id);
    if (found == nullptr) {
        return;
    }
    // The old position is saved before it is overwritten. A touch begun at world (10, 10) and
    // moved to (14, 10) reports previous (10, 10), so a listener can take 4 as the step.
    found->touch.previousWorldPoint = found->touch.worldPoint;
    found->touch.windowPoint = windowPoint;
    found->touch.worldPoint = Director::instance().windowToDesign(windowPoint);
    // Callbacks may start or end other touches: work on a copy.
    ActiveTouch active = *found;
    // An ended or cancelled touch leaves the list before the callbacks run, so a callback may
    // begin a touch with the same id without cancelling this one again. It leaves even when its
    // claimers are skipped below.
    if (phase != Phase::Moved) {
        std::erase_if(m_touches, [id](const ActiveTouch& t) { return t.touch.id == id; });
    }
    for (const Ref<TouchListener>& listener : active.claimers) {
        if (!listener->m_registered || !listener->isEnabled() || !ownerAccepts(*listener)) {
            continue;
        }
        const auto& callback = phase == Phase::Moved   ? listener->onMoved
                               : phase == Phase::Ended ? listener->onEnded
                                                       : listener->onCancelled;
        if (callback) {
            callback(active.touch);
        }
    }
}

} // namespace engine
