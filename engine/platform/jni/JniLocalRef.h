#pragma once

#include <jni.h>
#include <utility>

namespace engine::jni {

// Owns one JNI local reference and deletes it when it goes out of scope, so that a call
// made many times per frame never fills the JVM's local reference table.
template <class T> class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    JniLocalRef(JniLocalRef&& other) noexcept
        : m_env(other.m_env), m_ref(std::exchange(other.m_ref, nullptr)) {}
    JniLocalRef& operator=(JniLocalRef&&) = delete;
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    ~JniLocalRef() {
        if (m_ref != nullptr) {
            m_env->DeleteLocalRef(m_ref);
        }
    }

    [[nodiscard]] T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    T m_ref;
};

} // namespace engine::jni
