#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Object;

// Holds the creator's reference of objects made during a frame and drops them all when
// the director ends the frame (or a test drains it). An object added twice is released twice.
// At process end the pool drains what is left, so objects made where no frame ever ran
// (a tool, a test without a director) are not leaked.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool();

    void add(Object* object);
    // Releases every object added since the last drain. Objects autoreleased while
    // draining (by destructors) are released in the same call.
    void drain();

    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Object*> m_objects;
};

} // namespace engine
