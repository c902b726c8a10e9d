/*
 * Holds a function and calls it when the action performs. Both factories end in one stored form, a
 * function that takes the node, so perform, reverse and clone share a single path.
 */
#include "engine/actions/CallAction.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr const char* kTag = "actions";
}

CallAction* CallAction::create(Function function) {
    // Tested before wrapping: the lambda below makes a non-empty NodeFunction even around an empty
    // function, so a later test would not catch it.
    if (!function) {
        logError(kTag, "a call action needs a function; got an empty one");
        return nullptr;
    }
    return createAutoreleased<CallAction>(
        NodeFunction([function = std::move(function)](Node*) { function(); }));
}

CallAction* CallAction::createWithNode(NodeFunction function) {
    if (!function) {
        logError(kTag, "a call action needs a function; got an empty one");
        return nullptr;
    }
    return createAutoreleased<CallAction>(std::move(function));
}

bool CallAction::init(NodeFunction function) {
    m_function = std::move(function);
    return InstantAction::init();
}

void CallAction::perform() {
    // The function may release the last references to this action and to its node.
    Ref<CallAction> self(this);
    Ref<Node> node(target());
    NodeFunction function = m_function;
    function(node.get());
}

IntervalAction* CallAction::reverse() const {
    return createWithNode(m_function);
}

CallAction* CallAction::clone() const {
    // The function object is copied, so state it captured by value is separate in each clone,
    // while captured pointers and references still lead to the same objects.
    CallAction* copy = createWithNode(m_function);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
