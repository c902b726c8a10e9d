/*
 * Checks that a VM is usable, then publishes it atomically and installs the host bridge's back end
 * over it.
 */
#include "engine/platform/jni/JniVm.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/jni/JniHost.h"

#include <atomic>
#include <memory>

namespace engine::jni {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

} // namespace

JavaVM* javaVm() {
    return g_vm.load();
}

bool useJavaVm(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // GetEnv() does not attach the calling thread, so one unknown to the VM fails here.
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        logError("JniVm", "the Java VM offers no JNI 1.6 environment; host calls stay unresolved");
        return false;
    }
    g_vm.store(vm);
    HostBridge::setBackEnd(std::make_unique<JniHost>(vm));
    return true;
}

} // namespace engine::jni
