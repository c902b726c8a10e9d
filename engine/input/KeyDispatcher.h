#pragma once

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"

#include <cstddef>
#include <vector>

namespace engine {

class Node;

// Delivers key presses and releases to every enabled listener whose owner is running and
// not paused (visibility does not matter: a hidden scene still hears the back key). Order:
// the touch priority order (top of the drawing first), then listeners without an owner.
// Nothing swallows a key. During a fade between scenes keys are ignored.
// Adding or removing listeners from a callback is safe (the change applies to later keys).
class KeyDispatcher {
public:
    KeyDispatcher() = default;
    KeyDispatcher(const KeyDispatcher&) = delete;
    KeyDispatcher& operator=(const KeyDispatcher&) = delete;
    ~KeyDispatcher();

    // Retains the listener. Adding a registered listener again does nothing.
    void addListener(KeyListener* listener);
    void removeListener(KeyListener* listener);
    void removeListenersOf(const Node* owner);
    void removeAllListeners();
    [[nodiscard]] std::size_t listenerCount() const;

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

private:
    void dispatch(KeyCode key, bool pressed);

    std::vector<Ref<KeyListener>> m_listeners;
};

} // namespace engine
