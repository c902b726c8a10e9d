/*
 * Runs perform() on the first progress call after a start and ignores later ones.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::start(Node* target) {
    IntervalAction::start(target);
    m_performed = false;
}

void InstantAction::applyProgress(float) {
    if (m_performed || !isRunning()) {
        return;
    }
    // Set before the effect, so a nested progress call cannot repeat it.
    m_performed = true;
    perform();
}

} // namespace engine
