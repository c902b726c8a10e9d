#pragma once

#include <new>
#include <utility>

namespace engine {

// Base of every engine object that the scene graph or an action can hold.
//
// Objects are reference counted intrusively. A new object starts with one reference that
// belongs to its creator; `autorelease()` hands that reference to the current autorelease
// pool, which drops it when the frame ends. Whoever keeps an object past the frame
// (a parent node, an action, a `Ref<T>`) retains it.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() { ++m_references; }
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands the creator's reference to the autorelease pool; returns this object.
    Object* autorelease();

    [[nodiscard]] int referenceCount() const { return m_references; }

protected:
    Object() = default;
    virtual ~Object();

private:
    int m_references = 1;
};

// Allocates a T without throwing, runs `init(args...)` and returns the object autoreleased,
// or nullptr when allocation or initialisation fails (the object is deleted then).
// The usual body of a static `create(...)`.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
