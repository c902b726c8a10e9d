// The JNI back end of the host bridge against a real JVM, made in this process with the
// JVM's JNI checks on; HostProbe.java supplies the static methods.

#include "engine/platform/HostBridge.h"
#include "engine/platform/jni/JniVm.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <thread>
#include <vector>

using engine::HostBridge;
using testing_support::LogCapture;
using namespace std::string_literals;

namespace {

// No slashes, because the probe class is in the default package.
constexpr const char* kProbe = "HostProbe";
constexpr const char* kTextToText = "(Ljava/lang/String;)Ljava/lang/String;";

// One JVM for the whole program (a process can make only one), the bridge's back end.
class JniHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A local static is initialised once, so if the suite is set up again in this process it
        // reuses the JVM instead of trying to make a second.
        static JavaVM* vm = [] {
            // The macro has to expand to a string literal, since it is joined to the text before
            // it by the compiler.
            std::string classPath = "-Djava.class.path=" VELLORAN_PROBE_CLASSES;
            // The option field is a plain char*, hence the cast and the non-const data().
            // classPath has to stay alive until the JVM has been created.
            JavaVMOption options[] = {{const_cast<char*>("-Xcheck:jni"), nullptr},
                                      {classPath.data(), nullptr}};
            // The 2 has to match the number of options. JNI_FALSE makes an unknown option fail the
            // creation instead of being ignored.
            JavaVMInitArgs arguments{JNI_VERSION_1_6, 2, options, JNI_FALSE};
            JavaVM* made = nullptr;
            JNIEnv* env = nullptr;
            // EXPECT, because ASSERT returns without a value and this lambda returns a pointer. On
            // failure made is checked for null below.
            EXPECT_EQ(JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &arguments), JNI_OK);
            return made;
        }();
        ASSERT_NE(vm, nullptr);
        // Also makes this JVM the bridge's back end, so no separate setBackEnd call is needed.
        ASSERT_TRUE(engine::jni::useJavaVm(vm));
        ASSERT_EQ(engine::jni::javaVm(), vm);
    }
    // Only disconnects the bridge; the JVM itself keeps running until the process ends.
    static void TearDownTestSuite() { HostBridge::setBackEnd(nullptr); }

    static int threads() { return HostBridge::callInt(kProbe, "threads", "()I"); }
};

TEST_F(JniHostTest, EachKindOfCallReachesJavaAndAnswers) {
    LogCapture logs;
    EXPECT_EQ(HostBridge::callInt(kProbe, "sum", "(II)I", {40, 2}), 42);
    EXPECT_TRUE(HostBridge::callBool(kProbe, "and", "(ZZ)Z", {true, true}));
    EXPECT_FALSE(HostBridge::callBool(kProbe, "and", "(ZZ)Z", {true, false}));
    EXPECT_FLOAT_EQ(HostBridge::callFloat(kProbe, "half", "(F)F", {5.0f}), 2.5f);
    EXPECT_EQ(HostBridge::callString(kProbe, "echo", kTextToText, {"Zo\xc3\xab"}), "Zo\xc3\xab");
    EXPECT_EQ(HostBridge::callString(kProbe, "none", "()Ljava/lang/String;"), "")
        << "a null String reads as the empty text";
    EXPECT_TRUE(logs.problems().empty());
}

TEST_F(JniHostTest, TextReachesJavaAsUtf16AndComesBackAsUtf8) {
    struct Case {
        std::string utf8;
        const char* units; // what Java holds
    };
    // Java answers with each UTF-16 unit as four hex digits. A broken sequence becomes fffd: the
    // cut-short "\xe4\xb8" gives one, while the six bytes of the encoded surrogates give one each.
    const Case cases[] = {
        {"", ""},
        {"CN", "0043 004e"},
        {"\0x"s, "0000 0078"},             // NUL stays a character
        {"\xe4\xb8\xad", "4e2d"},          // three bytes, one unit
        {"\xf0\x9f\x83\x8f", "d83c dccf"}, // beyond U+FFFF: a surrogate pair
        {"a\xff", "0061 fffd"},            // a byte that is not UTF-8
        {"\xe4\xb8", "fffd"},              // a sequence cut short
        {"\xed\xa0\xbc\xed\xb3\x8f", "fffd fffd fffd fffd fffd fffd"}, // modified UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(HostBridge::callString(kProbe, "units", kTextToText, {c.utf8}), c.units);
    }
    // The s suffix keeps the whole length; a plain literal would end at the NUL, leaving "nul".
    for (const std::string& text : {"nul\0here"s, "\xf0\x9f\x83\x8f card"s, "\xc3\x89lodie"s}) {
        EXPECT_EQ(HostBridge::callString(kProbe, "echo", kTextToText, {text}), text);
    }
}

TEST_F(JniHostTest, AMissingClassMethodOrSignatureAnswersTheDefaultAfterOneLine) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // The last case names a method that exists, but as (II)I, so the name alone must not be enough
    // to find it.
    const Case cases[] = {
        {"org/velloran/game/AppWall_SDK", "getNum", "()I"}, // no such class
        {kProbe, "getNum", "()I"},                          // no such method
        {kProbe, "sum", "()I"},                             // another signature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + " " + c.signature);
        LogCapture logs;
        EXPECT_EQ(HostBridge::callInt(c.className, c.method, c.signature), 0);
        ASSERT_EQ(logs.problems().size(), 1u);
        for (const char* part : {c.className, c.method, c.signature}) {
            EXPECT_NE(logs.problems()[0].find(part), std::string::npos) << logs.problems()[0];
        }
    }
    LogCapture logs;
    EXPECT_FALSE(HostBridge::callBool("NoSuchHost", "isRewardAdvLoad", "()Z"));
    EXPECT_EQ(HostBridge::callString("NoSuchHost", "getCurrentCountry", "()Ljava/lang/String;"),
              "");
    EXPECT_EQ(HostBridge::callFloat("NoSuchHost", "density", "()F"), 0.0f);
    HostBridge::callVoid("NoSuchHost", "cclog", "(Ljava/lang/String;)V", {"lost"});
    EXPECT_EQ(logs.problems().size(), 4u);
    // A failed JNI lookup leaves a Java exception pending, and it has to be cleared before other
    // JNI calls are made. This call would fail if one were left over.
    EXPECT_EQ(HostBridge::callInt(kProbe, "sum", "(II)I", {1, 2}), 3) << "the JVM goes on";
}

TEST_F(JniHostTest, AMethodThatThrowsAnswersTheDefaultAndTheJvmGoesOn) {
    LogCapture logs;
    EXPECT_EQ(HostBridge::callInt(kProbe, "fail", "()I"), 0);
    ASSERT_EQ(logs.problems().size(), 1u);
    // The line has to name the class, method and signature as well as say that the method threw.
    EXPECT_NE(logs.problems()[0].find("HostProbe.fail ()I threw"), std::string::npos);
    // Works only if the exception was cleared after the failed call.
    EXPECT_EQ(HostBridge::callInt(kProbe, "sum", "(II)I", {2, 2}), 4);
}

TEST_F(JniHostTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    const int before = threads();
    int during = 0;
    int sum = 0;
    std::thread native([&] {
        // The first bridge call on this thread, which the JVM does not know yet, so the call
        // itself has to attach it. The count then includes this thread.
        during = threads();
        sum = HostBridge::callInt(kProbe, "sum", "(II)I", {20, 22});
    });
    // After join the plain ints can be read without a lock, and the thread has ended, so its
    // detachment must show in the last count.
    native.join();
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(sum, 42);
    // A thread left attached would keep the count at before + 1.
    EXPECT_EQ(threads(), before);
}

} // namespace
