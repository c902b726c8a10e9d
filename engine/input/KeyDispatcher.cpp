/*
 * Delivers key events to registered listeners. addListener and the remove methods keep m_listeners
 * and each listener's m_registered flag in step. A press or release goes through dispatch, which
 * ranks the listeners into a separate list and checks each again just before its callback runs.
 */
#include "engine/input/KeyDispatcher.h"

#include "engine/input/DrawOrder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

bool ownerAccepts(const KeyListener& listener) {
    const Node* owner = listener.owner();
    return owner == nullptr || (owner->isRunning() && !owner->isPaused());
}

} // namespace

KeyDispatcher::~KeyDispatcher() {
    removeAllListeners();
}

void KeyDispatcher::addListener(KeyListener* listener) {
    if (listener == nullptr || listener->m_registered) {
        return;
    }
    listener->m_registered = true;
    m_listeners.emplace_back(listener);
}

// The flag is cleared as well as the list entry, because a dispatch under way works on its own
// list and reads the flag to skip this listener.
void KeyDispatcher::removeListener(KeyListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    listener->m_registered = false;
    std::erase(m_listeners, Ref<KeyListener>(listener));
}

void KeyDispatcher::removeListenersOf(const Node* owner) {
    if (owner == nullptr) {
        return;
    }
    std::erase_if(m_listeners, [owner](const Ref<KeyListener>& listener) {
        if (listener->owner() != owner) {
            return false;
        }
        listener->m_registered = false;
        return true;
    });
}

void KeyDispatcher::removeAllListeners() {
    std::vector<Ref<KeyListener>> listeners;
    // After the swap m_listeners is already empty when the references are dropped at the end of
    // the method.
    listeners.swap(m_listeners);
    for (const auto& listener : listeners) {
        listener->m_registered = false;
    }
}

std::size_t KeyDispatcher::listenerCount() const {
    return m_listeners.size();
}

void KeyDispatcher::keyPressed(KeyCode key) {
    dispatch(key, true);
}

void KeyDispatcher::keyReleased(KeyCode key) {
    dispatch(key, false);
}

void KeyDispatcher::dispatch(KeyCode key, bool pressed) {
    Director& director = Director::instance();
    if (director.isInTransition()) {
        return;
    }
    // Hidden owners are ranked too. Without a running scene the result holds just the ownerless
    // listeners.
    std::vector<Ref<KeyListener>> targets =
        rankByDrawOrder(m_listeners, director.runningScene(), false);
    for (const Ref<KeyListener>& listener : targets) {
        // Checked per listener, since an earlier callback may have removed or disabled it or
        // paused its owner.
        if (!listener->m_registered || !listener->isEnabled() || !ownerAccepts(*listener)) {
            continue;
        }
        const auto& callback = pressed ? listener->onPressed : listener->onReleased;
        if (callback) {
            callback(key);
        }
    }
}

} // namespace engine
