#pragma once

#include <jni.h>
#include <string>
#include <string_view>

namespace engine::jni {

// Text between UTF-8 (ours) and Java strings (UTF-16), through the UTF-16 functions of JNI
// rather than its modified-UTF-8 ones, so that NUL and characters beyond U+FFFF cross
// intact. For the host calls and the exported native callbacks.

// A null jstring gives the empty text.
[[nodiscard]] std::string toUtf8(JNIEnv* env, jstring text);
// A new local reference (the caller deletes it), or nullptr with an OutOfMemoryError
// pending.
[[nodiscard]] jstring toJavaString(JNIEnv* env, std::string_view utf8);

} // namespace engine::jni
