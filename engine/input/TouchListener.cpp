#include "engine/input/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create(Node* owner) {
    return createAutoreleased<TouchListener>(owner);
}

bool TouchListener::init(Node* owner) {
    m_owner = owner;
    return true;
}

} // namespace engine
