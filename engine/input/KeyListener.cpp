/*
 * Creates autoreleased key listeners and records their owner as a plain pointer.
 */
#include "engine/input/KeyListener.h"

namespace engine {

KeyListener* KeyListener::create(Node* owner) {
    return createAutoreleased<KeyListener>(owner);
}

bool KeyListener::init(Node* owner) {
    m_owner = owner;
    return true;
}

} // namespace engine
