/*
 * Builds waits and clones them from their duration, with the base settings copied on top.
 */
#include "engine/actions/DelayAction.h"

namespace engine {

DelayAction* DelayAction::create(float duration) {
    return createAutoreleased<DelayAction>(duration);
}

DelayAction* DelayAction::clone() const {
    DelayAction* copy = create(duration());
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
