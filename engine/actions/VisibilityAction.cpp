/*
 * Sets a node's visibility in one go, with the wanted state stored at creation.
 */
#include "engine/actions/VisibilityAction.h"

#include "engine/scene/Node.h"

namespace engine {

VisibilityAction* VisibilityAction::create(bool visible) {
    return createAutoreleased<VisibilityAction>(visible);
}

bool VisibilityAction::init(bool visible) {
    m_visible = visible;
    return InstantAction::init();
}

void VisibilityAction::perform() {
    target()->setVisible(m_visible);
}

IntervalAction* VisibilityAction::reverse() const {
    // The opposite state is fixed here without looking at the node, so reversing a hide shows even
    // a node that was hidden beforehand.
    return create(!m_visible);
}

VisibilityAction* VisibilityAction::clone() const {
    VisibilityAction* copy = create(m_visible);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
