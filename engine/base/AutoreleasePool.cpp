/*
 * Collects object references in a process-wide list and gives each back with one release() when
 * drained.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Object.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    drain();
}

void AutoreleasePool::add(Object* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        // Swapped out first, because a destructor may add() while the loop runs and growing
        // m_objects would invalidate its iterators.
        std::vector<Object*> batch;
        batch.swap(m_objects);
        for (Object* object : batch) {
            object->release();
        }
    }
}

} // namespace engine
