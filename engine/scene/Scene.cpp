/*
 * Builds a scene sized to the director's visible area; a clone is created the same way, then takes
 * over the source's node properties.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().visibleSize());
    return true;
}

Node* Scene::cloneSelf() const {
    Scene* copy = Scene::create();
    if (copy != nullptr) {
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

} // namespace engine
