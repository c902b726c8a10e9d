#include "engine/actions/RemoveSelfAction.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelfAction* RemoveSelfAction::create() {
    return createAutoreleased<RemoveSelfAction>();
}

void RemoveSelfAction::perform() {
    // Removal may drop the last references to both; keep them to the end of the call.
    Ref<RemoveSelfAction> self(this);
    Ref<Node> node(target());
    node->removeFromParent(true);
}

RemoveSelfAction* RemoveSelfAction::clone() const {
    RemoveSelfAction* copy = create();
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
