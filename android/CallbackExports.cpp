// The native methods of the app's host classes: each converts its arguments and has the
// game's callback run on the game's thread (at once when the host calls on it between
// frames, else at the start of the next frame).

#include "engine/android/AndroidGlue.h"
#include "engine/platform/jni/JniExport.h"
#include "engine/platform/jni/JniString.h"
#include "platform/HostCallbacks.h"
#include "platform/RankCallbacks.h"

#include <functional>
#include <string>

namespace {

// The callback may run after the native method has returned, so it has to own whatever it captures
// rather than borrow from the JNI call.
void onGameThread(std::function<void()> callback) {
    engine::AndroidGlue::instance().runOnGameThread(std::move(callback));
}

// Must be called on the thread that entered the native method: a JNIEnv belongs to one thread, and
// a jstring argument is a local reference that ends when the native method returns.
std::string text(JNIEnv* env, jstring string) {
    return engine::jni::toUtf8(env, string);
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AdvertisementFactory, RewardedVideoComplete)(JNIEnv*,
                                                                                      jclass) {
    // The callback takes no arguments, so the function itself is passed and no lambda is needed.
    onGameThread(onRewardedVideoComplete);
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AdvertisementFactory, RewardedVideoAdvLoaded)(JNIEnv*,
                                                                                       jclass) {
    onGameThread(onRewardedVideoAdvLoaded);
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AdvertisementFactory, RewardedVideoClose)(JNIEnv*,
                                                                                   jclass) {
    onGameThread(onRewardedVideoClose);
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AdvertisementFactory,
                                         EnterAdvShowCompelete)(JNIEnv* env, jclass,
                                                                jstring message) {
    // The capture converts the message now, while env and the Java string are still valid; the
    // lambda carries only a std::string to the game's thread.
    onGameThread([message = text(env, message)] { onEnterAdvShowCompelete(message); });
}

// The same press may also reach the game through the engine's key listener; BackKeyPresses tells
// the second report from a new press.
JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AppActivity, onBackkeyPressed)(JNIEnv*, jclass) {
    onGameThread(onBackkeyPressed);
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(AppActivity, BannerShow)(JNIEnv*, jclass, jfloat height) {
    // A jfloat is a plain number, so copying it into the lambda is enough.
    onGameThread([height] { onBannerShow(height); });
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(RankGoogleServer, loginCallback)(JNIEnv* env, jclass,
                                                                          jstring result) {
    onGameThread([result = text(env, result)] { onRankLoginCallback(result); });
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(RankGoogleServer, topReturn)(JNIEnv* env, jclass,
                                                                      jstring leaderboardId,
                                                                      jstring entries) {
    // Both captures are converted before onGameThread is entered, so neither env nor a jstring
    // crosses to the other thread.
    onGameThread([id = text(env, leaderboardId), entries = text(env, entries)] {
        onRankTopReturn(id, entries);
    });
}

JNIEXPORT void JNICALL VELLORAN_JNI_NAME(RankGoogleServer, mySocreReturn)(JNIEnv* env, jclass,
                                                                          jstring leaderboardId,
                                                                          jstring entry) {
    // As in topReturn, the strings are converted here and the lambda owns the results.
    onGameThread([id = text(env, leaderboardId), entry = text(env, entry)] {
        onRankMySocreReturn(id, entry);
    });
}

} // extern "C"
