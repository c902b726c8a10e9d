/*
 * Creates touch listeners with a plain owner pointer and offers the usual hit test.
 */
#include "engine/input/TouchListener.h"

#include "engine/scene/Node.h"

namespace engine {

TouchListener* TouchListener::create(Node* owner) {
    return createAutoreleased<TouchListener>(owner);
}

bool TouchListener::init(Node* owner) {
    m_owner = owner;
    return true;
}

// The test uses the touch's current world point, not its start.
bool TouchListener::hitsOwner(const Touch& touch) const {
    return m_owner != nullptr && m_owner->worldBoundingBox().contains(touch.worldPoint);
}

} // namespace engine
