// The library's entry point, run by the JVM when the app loads libvelloran.so.

#include "app/GameApp.h"
#include "engine/android/AndroidGlue.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniVm.h"
#include "startup/GameParts.h"
#ifdef VELLORAN_HAS_GLES
#include "engine/gles/GlesSurfacePresenter.h"
#endif

#include <jni.h>
#include <memory>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Returning JNI_ERR makes the JVM refuse the library, so the load fails on the Java side.
    if (!engine::jni::useJavaVm(vm)) {
        return JNI_ERR;
    }
    GameApp* app = appEntryPoint();
    if (app == nullptr) {
        engine::logError("main", "the application object could not be made");
        return JNI_ERR;
    }
    // Comes before the glue receives the application, because launch() relies on the game's parts
    // being registered.
    registerGameParts();
    engine::AndroidGlue::instance().setApplication(app);
#ifdef VELLORAN_HAS_GLES
    engine::AndroidGlue::instance().setSurfacePresenter(
        std::make_unique<engine::GlesSurfacePresenter>());
#endif
    // Tells the JVM which JNI version the library expects.
    return JNI_VERSION_1_6;
}
