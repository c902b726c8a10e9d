/*
 * Carries out a host call in the JVM: it gets the JNI environment of the current thread, looks up
 * the class and the static method, turns the arguments into jvalues, and calls the JNI function
 * that fits the result type. Names that cannot be found are reported as Unresolved for the bridge
 * to log, while other failures are logged here and reported as Failed. A pending Java exception is
 * cleared on each of these paths, so that none is left for the next JNI call.
 */
#include "engine/platform/jni/JniHost.h"

#include "engine/base/Log.h"
#include "engine/platform/Utf16.h"
#include "engine/platform/jni/JniLocalRef.h"
#include "engine/platform/jni/JniString.h"

#include <string>
#include <vector>

namespace engine::jni {

namespace {

constexpr std::string_view kTag = "JniHost";

// Detaches a thread that this back end attached, when the thread ends; the JVM refuses
// to let an attached native thread exit.
struct AttachedThread {
    // Stays null on threads that were already attached, such as Java's own, so the destructor
    // leaves those alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread t_attached;

// The lookups leave an error pending when they fail; no further JNI call is allowed
// until it is cleared.
void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
}

std::string describe(const HostCall& call) {
    return std::string(call.className) + "." + std::string(call.methodName) + " " +
           std::string(call.signature);
}

} // namespace

JniHost::JniHost(JavaVM* vm) : m_vm(vm) {}

// A JNIEnv belongs to one thread, so it is fetched for each call and not stored in the object. On
// null the reason has been logged.
JNIEnv* JniHost::environment() {
    if (m_vm == nullptr) {
        log(LogLevel::Error, kTag, "no Java VM: host calls cannot be made");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
        status = m_vm->AttachCurrentThread(&env, nullptr);
#else
        status = m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (status == JNI_OK) {
            // Recorded only after this code attached the thread itself. The thread stays attached
            // until it ends, so later calls from it succeed at GetEnv.
            t_attached.vm = m_vm;
        }
    }
    if (status != JNI_OK || env == nullptr) {
        log(LogLevel::Error, kTag,
            "cannot get a JNI environment for this thread (status " + std::to_string(status) + ")");
        return nullptr;
    }
    return env;
}

HostOutcome JniHost::callStatic(const HostCall& call) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        // Failed and not Unresolved, because environment has logged the cause and the bridge would
        // otherwise blame the method's name.
        return {HostOutcome::Status::Failed, {}};
    }
    // JNI takes NUL-terminated names in modified UTF-8.
    const std::string className = toModifiedUtf8(call.className);
    const std::string methodName = toModifiedUtf8(call.methodName);
    const std::string signature = toModifiedUtf8(call.signature);

    JniLocalRef<jclass> javaClass(env, env->FindClass(className.c_str()));
    if (!javaClass) {
        clearPending(env);
        return {HostOutcome::Status::Unresolved, {}};
    }
    jmethodID method =
        env->GetStaticMethodID(javaClass.get(), methodName.c_str(), signature.c_str());
    if (method == nullptr) {
        // GetStaticMethodID also initializes the class, so an exception from a static initializer
        // arrives here as well and ends as Unresolved.
        clearPending(env);
        return {HostOutcome::Status::Unresolved, {}};
    }

    std::vector<jvalue> values(call.arguments.size());
    // The values hold bare handles, so this list, which owns the strings, must live until the Java
    // method has returned.
    std::vector<JniLocalRef<jstring>> strings;
    strings.reserve(call.arguments.size());
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const HostValue& argument = call.arguments[i];
        // jvalue is a union: the member written must be the one the signature's parameter calls
        // for, which holds because the bridge has matched the types.
        switch (argument.type()) {
        case HostType::String: {
            jstring text = toJavaString(env, argument.asString());
            if (text == nullptr) {
                // Cleared before returning, since a failed string creation can leave an exception
                // such as OutOfMemoryError pending.
                clearPending(env);
                log(LogLevel::Error, kTag,
                    "cannot make a Java string for " + describe(call) + "; call skipped");
                return {HostOutcome::Status::Failed, {}};
            }
            strings.emplace_back(env, text);
            values[i].l = text;
            break;
        }
        case HostType::Int:
            values[i].i = argument.asInt();
            break;
        case HostType::Bool:
            values[i].z = argument.asBool() ? JNI_TRUE : JNI_FALSE;
            break;
        case HostType::Float:
            values[i].f = argument.asFloat();
            break;
        case HostType::Void:
            break; // the bridge never passes one: signatures have no void parameter
        }
    }

    HostValue result;
    const jvalue* arguments = values.empty() ? nullptr : values.data();
    jclass target = javaClass.get();
    // The JNI function must fit the method's declared return type. The bridge has checked that
    // parsed.result is also the type its caller reads.
    switch (call.parsed.result) {
    case HostType::Void:
        env->CallStaticVoidMethodA(target, method, arguments);
        break;
    case HostType::Int:
        result = static_cast<int>(env->CallStaticIntMethodA(target, method, arguments));
        break;
    case HostType::Bool:
        result = env->CallStaticBooleanMethodA(target, method, arguments) == JNI_TRUE;
        break;
    case HostType::Float:
        result = static_cast<float>(env->CallStaticFloatMethodA(target, method, arguments));
        break;
    case HostType::String: {
        JniLocalRef<jstring> text(
            env, static_cast<jstring>(env->CallStaticObjectMethodA(target, method, arguments)));
        // A null String from Java reads as the empty text.
        result = env->ExceptionCheck() ? std::string() : toUtf8(env, text.get());
        break;
    }
    }

    // Whatever the call returned is meaningless if the method threw, so result is dropped.
    if (env->ExceptionCheck()) {
        // Describing comes first, as clearing discards the exception and its stack trace.
        env->ExceptionDescribe();
        env->ExceptionClear();
        log(LogLevel::Error, kTag, describe(call) + " threw; using the default result");
        return {HostOutcome::Status::Failed, {}};
    }
    return {HostOutcome::Status::Done, std::move(result)};
}

} // namespace engine::jni
