/*
 * Builds a node that takes the director's visible size once, in init; a clone then has that size
 * overwritten by its source's.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().visibleSize());
    return true;
}

Node* Layer::cloneSelf() const {
    Layer* copy = Layer::create();
    if (copy != nullptr) {
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

} // namespace engine
