#pragma once

#include <jni.h>

namespace engine::jni {

// The JavaVM the library was loaded into, or nullptr before useJavaVm().
[[nodiscard]] JavaVM* javaVm();

// Keeps the VM (JNI_OnLoad's) and makes the host bridge call the app's Java side through
// it (a JniHost back end). False, with a log line, when the VM has no JNI 1.6 environment
// for the calling thread; nothing changes then.
bool useJavaVm(JavaVM* vm);

} // namespace engine::jni
