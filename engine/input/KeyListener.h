#pragma once

#include "engine/base/Object.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

class Node;

// Receives key presses and releases for one node (see KeyDispatcher).
//
// Ownership: the dispatcher retains a registered listener; the owner is non-owning
// (Node::cleanup and Node's destructor remove the listeners of the node). A listener
// without an owner (nullptr) always receives keys, after the nodes' listeners.
class KeyListener : public Object {
public:
    // An autoreleased listener for `owner` (may be nullptr). Register it with
    // Director::instance().keyDispatcher().addListener(listener).
    static KeyListener* create(Node* owner);

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;

    [[nodiscard]] Node* owner() const { return m_owner; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isRegistered() const { return m_registered; }

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    KeyListener() = default;
    ~KeyListener() override = default;
    bool init(Node* owner);

private:
    friend class KeyDispatcher;

    Node* m_owner = nullptr; // non-owning
    bool m_enabled = true;
    bool m_registered = false;
};

} // namespace engine
