#pragma once

#include "engine/base/Object.h"

#include <cstddef>
#include <utility>

namespace engine {

// A held reference to an engine object: retains on acquire, releases on drop.
// Use it for members that must keep an object alive (the pending scene, a cached
// template); use a plain pointer, named as non-owning, for what the scene graph owns.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_object(object) { acquire(); }
    Ref(const Ref& other) : m_object(other.m_object) { acquire(); }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U> Ref(const Ref<U>& other) : m_object(other.get()) { acquire(); }
    ~Ref() { drop(); }

    Ref& operator=(const Ref& other) {
        Ref(other).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref& operator=(T* object) {
        Ref(object).swap(*this);
        return *this;
    }

    void reset() { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

    [[nodiscard]] T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_object == b.m_object; }
    friend bool operator==(const Ref& a, const T* b) { return a.m_object == b; }

private:
    void acquire() {
        if (m_object != nullptr) {
            m_object->retain();
        }
    }
    void drop() {
        if (m_object != nullptr) {
            std::exchange(m_object, nullptr)->release();
        }
    }

    T* m_object = nullptr;
};

} // namespace engine
