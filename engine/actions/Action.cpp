#include "engine/actions/Action.h"

namespace engine {

void Action::start(Node* target) {
    m_target = target;
    ++m_starts;
}

void Action::stop() {
    m_target = nullptr;
}

} // namespace engine
