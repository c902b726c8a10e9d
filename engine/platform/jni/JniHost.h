#pragma once

#include "engine/platform/HostBackEnd.h"

#include <jni.h>

namespace engine::jni {

// The host bridge's back end for the app's real Java side. Every call resolves the class
// (FindClass, with the slash-separated name "org/velloran/game/AppActivity") and the
// static method (GetStaticMethodID) anew, calls it with the Call*StaticMethodA function
// of its result type, and deletes the local references it made. A class or method that
// is missing leaves a pending NoClassDefFoundError or NoSuchMethodError, which is cleared
// and reported as unresolved; an exception thrown by the method is described to the log,
// cleared, and the call fails with its default result.
//
// The JNIEnv is the calling thread's: a thread the JVM does not know yet is attached on
// its first call and detached when it ends. FindClass resolves through the class loader
// of the native frame that called in, so calls must come from a thread that entered
// native code from the app (the engine's rendering thread on Android), as all host calls
// do.
class JniHost : public HostBackEnd {
public:
    // The VM is not owned; it must outlive this back end (it lives as long as the process).
    explicit JniHost(JavaVM* vm);

    [[nodiscard]] HostOutcome callStatic(const HostCall& call) override;

    // The calling thread's environment, or nullptr (logged) when it cannot be had.
    [[nodiscard]] JNIEnv* environment();

private:
    JavaVM* m_vm;
};

} // namespace engine::jni
