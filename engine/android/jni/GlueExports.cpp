// The native methods of the app's glue class, EngineGlue: each converts its arguments
// and calls the engine's AndroidGlue, which hands the work to the game's thread.

#include "engine/android/AndroidGlue.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniExport.h"
#include "engine/platform/jni/JniLocalRef.h"
#include "engine/platform/jni/JniString.h"

#include <algorithm>
#include <vector>

using engine::AndroidGlue;

namespace {

constexpr const char* kTag = "EngineGlue";

// The strings of a String[]; null entries are left out.
std::vector<std::string> stringsOf(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> strings;
    // A null array counts as empty, so GetArrayLength is not called on null.
    const jsize count = array == nullptr ? 0 : env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        engine::jni::JniLocalRef<jstring> item(
            env, static_cast<jstring>(env->GetObjectArrayElement(array, i)));
        // Most JNI calls are not allowed while an exception is pending, so it is cleared before
        // going on. The loop then ends, and the strings read up to that entry are still returned.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            break;
        }
        if (item) {
            strings.push_back(engine::jni::toUtf8(env, item.get()));
        }
    }
    return strings;
}

// Copies a primitive Java array into a vector. `get` is the JNIEnv member that matches the element
// type, such as GetIntArrayRegion for jint. The region call copies straight into the vector, so
// there is no pinned array to release afterwards.
template <class Array, class Value, class Get>
std::vector<Value> valuesOf(JNIEnv* env, Array array, Get get) {
    std::vector<Value> values(array == nullptr ? 0 : env->GetArrayLength(array));
    // A null array also gives an empty vector, so this test keeps null from reaching the region
    // call.
    if (!values.empty()) {
        (env->*get)(array, 0, static_cast<jsize>(values.size()), values.data());
    }
    return values;
}

// The fingers of a multi-touch event, given as three arrays of the same length; extra
// entries of a longer array are left out (logged).
std::vector<AndroidGlue::TouchPoint> touchesOf(JNIEnv* env, jintArray ids, jfloatArray xs,
                                               jfloatArray ys) {
    const auto idValues = valuesOf<jintArray, jint>(env, ids, &JNIEnv::GetIntArrayRegion);
    const auto xValues = valuesOf<jfloatArray, jfloat>(env, xs, &JNIEnv::GetFloatArrayRegion);
    const auto yValues = valuesOf<jfloatArray, jfloat>(env, ys, &JNIEnv::GetFloatArrayRegion);
    // The shortest array decides: 3 ids, 2 xs and 3 ys give 2 touches and one log line. A null
    // array has length 0, so it leaves no touches at all.
    const std::size_t count = std::min({idValues.size(), xValues.size(), yValues.size()});
    if (count != idValues.size() || count != xValues.size() || count != yValues.size()) {
        engine::logError(kTag, "touch arrays of different lengths; the extra entries are dropped");
    }
    std::vector<AndroidGlue::TouchPoint> touches;
    for (std::size_t i = 0; i < count; ++i) {
        // Entry i of the three arrays describes one finger, so the Java side must fill them in the
        // same order.
        touches.push_back({idValues[i], {xValues[i], yValues[i]}});
    }
    return touches;
}

engine::Size sizeOf(jint width, jint height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

extern "C" {

// Gathers the Java arguments into one settings object before the engine sees them. The second
// parameter is a jclass, not a jobject, so the Java side has to declare this method static; the
// same goes for the other exports here.
JNIEXPORT jboolean JNICALL VELLORAN_JNI_NAME(EngineGlue, start)(JNIEnv* env, jclass,
                                                                jobjectArray assetDirectories,
                                                                jstring writableDirectory,
                                                                jstring locale, jint width,
                                                                jint height) {
    AndroidGlue::StartSettings settings;
    // Directories keep the order of the Java array. Null entries have already been dropped, so a
    // directory's index here can be lower than its index in Java.
    for (const std::string& directory : stringsOf(env, assetDirectories)) {
        settings.assetDirectories.emplace_back(directory);
    }
    settings.writableDirectory = engine::jni::toUtf8(env, writableDirectory);
    settings.locale = engine::jni::toUtf8(env, locale);
    settings.frameSize = sizeOf(width, height);
    return AndroidGlue::instance().start(settings) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, surfaceChanged)(JNIEnv*, jclass, jint width,
                                                                     jint height) {
    AndroidGlue::instance().surfaceChanged(sizeOf(width, height));
}

// The time is in nanoseconds and stays a 64-bit integer on its way to the glue; a float would lose
// the small differences between frames.
JNIEXPORT jboolean JNICALL VELLORAN_JNI_NAME(EngineGlue, frame)(JNIEnv*, jclass,
                                                                jlong frameTimeNanos) {
    return AndroidGlue::instance().frame(frameTimeNanos) ? JNI_TRUE : JNI_FALSE;
}

// Fills the caller's array with the picture, going through a native buffer. The Java array is
// written only after the glue has reported success, so on JNI_FALSE it keeps its old content.
JNIEXPORT jboolean JNICALL VELLORAN_JNI_NAME(EngineGlue, copyPicture)(JNIEnv* env, jclass,
                                                                      jintArray argb) {
    if (argb == nullptr) {
        engine::logError(kTag, "copyPicture: no array");
        return JNI_FALSE;
    }
    // The buffer takes its length from the Java array, so the caller's allocation decides how many
    // pixels the glue is offered. The length is read only after the null check above.
    std::vector<jint> picture(static_cast<std::size_t>(env->GetArrayLength(argb)));
    if (!AndroidGlue::instance().copyPicture(picture)) {
        return JNI_FALSE;
    }
    env->SetIntArrayRegion(argb, 0, static_cast<jsize>(picture.size()), picture.data());
    return JNI_TRUE;
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, surfaceCreated)(JNIEnv*, jclass) {
    AndroidGlue::instance().surfaceCreated();
}

JNIEXPORT jboolean JNICALL VELLORAN_JNI_NAME(EngineGlue, drawSurface)(JNIEnv*, jclass) {
    return AndroidGlue::instance().drawSurface() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, touchBegan)(JNIEnv*, jclass, jint id, jfloat x,
                                                                 jfloat y) {
    AndroidGlue::instance().touchBegan(id, {x, y});
}

// Converts all moved fingers first and passes them on in one call, so the glue gets the event as a
// whole and not finger by finger. When the arrays are null or empty the call is still made, with
// an empty list.
JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, touchesMoved)(JNIEnv* env, jclass,
                                                                   jintArray ids, jfloatArray xs,
                                                                   jfloatArray ys) {
    AndroidGlue::instance().touchesMoved(touchesOf(env, ids, xs, ys));
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, touchEnded)(JNIEnv*, jclass, jint id, jfloat x,
                                                                 jfloat y) {
    AndroidGlue::instance().touchEnded(id, {x, y});
}

// Takes the same three parallel arrays as touchesMoved, with the same rule for unequal lengths.
JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue,
                                         touchesCancelled)(JNIEnv* env, jclass, jintArray ids,
                                                           jfloatArray xs, jfloatArray ys) {
    AndroidGlue::instance().touchesCancelled(touchesOf(env, ids, xs, ys));
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, keyEvent)(JNIEnv*, jclass, jint keyCode,
                                                               jboolean pressed) {
    // jboolean is an unsigned byte, so comparing with JNI_FALSE turns every non-zero value into
    // true.
    AndroidGlue::instance().keyEvent(keyCode, pressed != JNI_FALSE);
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, pause)(JNIEnv*, jclass) {
    AndroidGlue::instance().pause();
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(EngineGlue, resume)(JNIEnv*, jclass) {
    AndroidGlue::instance().resume();
}

} // extern "C"
