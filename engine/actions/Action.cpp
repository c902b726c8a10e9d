/*
 * Binds an action to its node and unbinds it, counting starts so that composites can notice a
 * restart.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

namespace engine {

void Action::start(Node* target) {
    m_target = target;
    ++m_starts;
}

bool Action::targetIsLive() const {
    return m_target != nullptr && m_target->isRunning() && !m_target->isPaused();
}

void Action::stop() {
    m_target = nullptr;
}

} // namespace engine
