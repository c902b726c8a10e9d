#pragma once

#include "engine/base/Object.h"
#include "engine/input/Touch.h"

#include <functional>

namespace engine {

class Node;

// Receives touches for one node, at that node's scene-graph priority (see TouchDispatcher).
//
// `onBegan` decides whether the listener claims the touch (return true); only a claimed
// touch sends onMoved and then onEnded or onCancelled to it. Hit testing is the
// listener's business; hitsOwner() covers the usual case:
//     listener->onBegan = [listener](const Touch& t) { return listener->hitsOwner(t); };
// A swallowing listener (the default) that claims a touch hides it from every listener
// beneath. Callbacks may add or remove listeners and nodes, the owner included.
//
// Ownership: the dispatcher retains a registered listener; the owner is non-owning and
// must outlive the registration (Node::cleanup and Node's destructor remove the listeners
// of the node). A listener without an owner (nullptr) ranks below every node's listener.
class TouchListener : public Object {
public:
    // An autoreleased listener for `owner` (may be nullptr). Register it with
    // Director::instance().touchDispatcher().addListener(listener).
    static TouchListener* create(Node* owner);

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    [[nodiscard]] Node* owner() const { return m_owner; }
    // True when the touch lies on the owner's world bounding box (edges included); false
    // without an owner.
    [[nodiscard]] bool hitsOwner(const Touch& touch) const;
    [[nodiscard]] bool swallowsTouches() const { return m_swallowsTouches; }
    void setSwallowsTouches(bool swallow) { m_swallowsTouches = swallow; }
    // A disabled listener gets no new touches and no further events of claimed ones.
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    TouchListener() = default;
    ~TouchListener() override = default;
    bool init(Node* owner);

private:
    friend class TouchDispatcher;

    Node* m_owner = nullptr; // non-owning
    bool m_swallowsTouches = true;
    bool m_enabled = true;
    bool m_registered = false;
};

} // namespace engine
