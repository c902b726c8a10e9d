/*
 * Copies text across the JNI boundary through a UTF-16 buffer, converting from or to UTF-8 on the
 * native side.
 */
#include "engine/platform/jni/JniString.h"

#include "engine/platform/Utf16.h"

namespace engine::jni {

// Both functions reinterpret char16_t buffers as jchar ones, which needs units of equal size.
static_assert(sizeof(jchar) == sizeof(char16_t));

std::string toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring toJavaString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

} // namespace engine::jni
