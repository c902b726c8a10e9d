/*
 * Implements the counted end of an object's life, either at once through release() or later
 * through the autorelease pool.
 */
#include "engine/base/Object.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

Object::~Object() = default;

void Object::release() {
    assert(m_references > 0 &&
           "release() on an object with no references left: a retain is missing");
    if (--m_references == 0) {
        // Members must not be touched after this.
        delete this;
    }
}

Object* Object::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

} // namespace engine
