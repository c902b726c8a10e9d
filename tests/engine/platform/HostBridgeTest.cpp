/*
 * Checks the bridge through which engine code calls static host methods, named by class path,
 * method name and JNI signature. HostBridge checks a call against its signature and hands it to
 * the current back end, here a HostRegistry whose handlers are lambdas. A call that cannot be
 * resolved or does not fit gives the default of its type (false, 0, 0.0f or "") and one log line.
 * The back end is global, so the fixture installs the registry before each test and removes it
 * afterwards. The last tests check the signature parser alone and then through a bridge call.
 */
#include "engine/platform/HostBridge.h"

#include "engine/platform/HostRegistry.h"
#include "engine/platform/JniSignature.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using engine::HostBridge;
using engine::HostRegistry;
using engine::HostType;
using engine::HostValue;
using testing_support::LogCapture;

namespace {

// Class paths use slashes, as JNI does; a dotted name does not match, which one of the cases below
// checks.
constexpr const char* kActivity = "org/velloran/game/AppActivity";
constexpr const char* kAds = "org/velloran/game/AdvertisementFactory";
constexpr const char* kRank = "org/velloran/game/RankGoogleServer";
constexpr const char* kWall = "org/velloran/game/AppWall_SDK";

class HostBridgeTest : public ::testing::Test {
protected:
    // Tests count on finding no handler of an earlier test here: getNum, for one, is registered in
    // one test and expected to be unresolved in the next.
    void SetUp() override { m_registry = &HostRegistry::install(); }
    // Handlers capture locals of the test body by reference, and those are gone by now. Without a
    // back end no call can reach such a handler.
    void TearDown() override { HostBridge::setBackEnd(nullptr); }

    HostRegistry* m_registry = nullptr;
};

} // namespace

TEST_F(HostBridgeTest, AMethodIsResolvedAtEveryCall) {
    LogCapture logs;
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "");
    // An assertion rather than an expectation, because the next step reads element 0.
    ASSERT_EQ(logs.problems().size(), 1u);
    // The line names all three strings, so that a wrong class path or signature shows.
    const std::string line = logs.problems()[0];
    for (const char* part : {kActivity, "getCurrentCountry", "()Ljava/lang/String;"}) {
        EXPECT_NE(line.find(part), std::string::npos) << line;
    }

    // The same call failed a moment ago, so a miss must not be remembered.
    m_registry->registerHandler(kActivity, "getCurrentCountry", "()Ljava/lang/String;",
                                [](auto) { return HostValue("CN"); });
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "CN");
    // Registering the same three strings again replaces the handler; the next call has to answer
    // "TW", not a cached "CN".
    m_registry->registerHandler(kActivity, "getCurrentCountry", "()Ljava/lang/String;",
                                [](auto) { return HostValue("TW"); });
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "TW");
    EXPECT_TRUE(m_registry->removeHandler(kActivity, "getCurrentCountry", "()Ljava/lang/String;"));
    // Drops the line of the first miss, so that the count below covers only the call after the
    // removal.
    logs.clear();
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "");
    EXPECT_EQ(logs.problems().size(), 1u);
}

TEST_F(HostBridgeTest, OnlyTheSameClassMethodAndSignatureFindAHandler) {
    int calls = 0;
    m_registry->registerHandler(kWall, "getNum", "()I", [&](auto) {
        ++calls;
        return HostValue(4);
    });
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // Each entry departs from the registered handler in one way: no package, dots for slashes,
    // another letter case, another signature.
    const std::vector<Case> misses = {{"AppWall_SDK", "getNum", "()I"},
                                      {"org.velloran.game.AppWall_SDK", "getNum", "()I"},
                                      {kWall, "getnum", "()I"},
                                      {kWall, "getNum", "(I)I"}};
    for (const Case& c : misses) {
        SCOPED_TRACE(std::string(c.className) + " " + c.method + " " + c.signature);
        LogCapture logs;
        // The "(I)I" case passes one argument so that it fits its signature. Without it the call
        // would be skipped for its argument count, and the lookup would not be tested. Comparing
        // with a std::string compares the text, not the pointers.
        int answer = c.signature == std::string("(I)I")
                         ? HostBridge::callInt(c.className, c.method, c.signature, {1})
                         : HostBridge::callInt(c.className, c.method, c.signature);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(logs.problems().size(), 1u);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 4);
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, UnresolvedCallsAnswerTheDefaultOfTheirType) {
    LogCapture logs;
    HostBridge::callVoid(kAds, "_showfullScreenAdv", "()V");
    HostBridge::callVoid(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", {""});
    EXPECT_FALSE(HostBridge::callBool(kAds, "isRewardAdvLoad", "()Z"));
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 0);
    EXPECT_EQ(HostBridge::callString(kActivity, "getCurrentCountry", "()Ljava/lang/String;"), "");
    EXPECT_EQ(HostBridge::callFloat(kActivity, "density", "()F"), 0.0f);
    // Six calls, six lines: each unresolved call is reported, whatever its return type.
    EXPECT_EQ(logs.problems().size(), 6u);
}

TEST_F(HostBridgeTest, ArgumentsReachTheHandlerInOrderWithTheirTypes) {
    std::vector<HostValue> received;
    m_registry->registerHandler(kRank, "commit", "(Ljava/lang/String;IZZ)V",
                                [&](std::span<const HostValue> arguments) {
                                    // Copied, since a span does not own its elements and the
                                    // checks run after the handler has returned.
                                    received.assign(arguments.begin(), arguments.end());
                                    return HostValue();
                                });
    // ASCII followed by two three-byte characters and one four-byte character, 14 bytes in all, so
    // that a change to the UTF-8 on its way would show.
    const std::string board = "CgkI\xe6\x8e\x92\xe8\xa1\x8c\xf0\x9f\x83\x8f";
    struct Case {
        int score;
        bool flag;
    };
    // The int limits catch any narrowing on the way. The flag goes last, after a constant false,
    // so swapping the two booleans shows whenever the flag is true.
    for (Case c : {Case{37, true}, Case{INT_MIN, false}, Case{INT_MAX, true}, Case{0, false}}) {
        SCOPED_TRACE(c.score);
        received.clear();
        HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V",
                             {board, c.score, false, c.flag});
        ASSERT_EQ(received.size(), 4u);
        EXPECT_EQ(received[0], HostValue(board));
        EXPECT_EQ(received[1], HostValue(c.score));
        EXPECT_EQ(received[2], HostValue(false));
        EXPECT_EQ(received[3], HostValue(c.flag));
    }

    std::vector<HostValue> floats;
    m_registry->registerHandler(kActivity, "BannerShow", "(F)V", [&](auto arguments) {
        floats.assign(arguments.begin(), arguments.end());
        return HostValue();
    });
    // 145.75 has an exact binary form, so the equality check below needs no tolerance.
    HostBridge::callVoid(kActivity, "BannerShow", "(F)V", {145.75f});
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0].type(), HostType::Float);
    EXPECT_EQ(floats[0].asFloat(), 145.75f);
}

TEST_F(HostBridgeTest, ResultsOfEveryTypeComeBack) {
    m_registry->registerHandler(kAds, "isRewardAdvLoad", "()Z",
                                [](auto) { return HostValue(true); });
    m_registry->registerHandler(kWall, "getNum", "()I", [](auto) { return HostValue(-12); });
    m_registry->registerHandler(kActivity, "ratio", "()F", [](auto) { return HostValue(1.8f); });
    // Appending "!" proves that the answer was made by the handler and is not just the argument
    // handed back.
    m_registry->registerHandler(
        kActivity, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
        [](auto arguments) { return HostValue(arguments[0].asString() + "!"); });
    EXPECT_TRUE(HostBridge::callBool(kAds, "isRewardAdvLoad", "()Z"));
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), -12);
    EXPECT_EQ(HostBridge::callFloat(kActivity, "ratio", "()F"), 1.8f);
    EXPECT_EQ(HostBridge::callString(kActivity, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                     {"\xe4\xb8\xad"}),
              "\xe4\xb8\xad!");
}

TEST_F(HostBridgeTest, CallsThatDoNotFitTheirSignatureAreSkipped) {
    int calls = 0;
    // Answers an int, which fits getNum, so in those cases only the call itself can be at fault.
    auto count = [&](auto) {
        ++calls;
        return HostValue(1);
    };
    m_registry->registerHandler(kWall, "getNum", "()I", count);
    m_registry->registerHandler(kRank, "commit", "(Ljava/lang/String;IZZ)V", count);

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Types have to match exactly: 0 and 1 are not taken as booleans, nor "3" as an int. The typed
    // call must also agree with the signature's result, so callBool and callVoid are both refused
    // for "()I".
    const std::vector<Case> cases = {
        {"too few arguments",
         [] {
             HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V", {"id", 3});
         }},
        {"too many arguments", [] { (void)HostBridge::callInt(kWall, "getNum", "()I", {1}); }},
        {"int where a boolean goes",
         [] {
             HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V", {"id", 3, 0, 1});
         }},
        {"string where an int goes",
         [] {
             HostBridge::callVoid(kRank, "commit", "(Ljava/lang/String;IZZ)V",
                                  {"id", "3", false, true});
         }},
        {"result read as another type", [] { (void)HostBridge::callBool(kWall, "getNum", "()I"); }},
        {"int read as void", [] { HostBridge::callVoid(kWall, "getNum", "()I"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        c.call();
        EXPECT_EQ(logs.problems().size(), 1u);
    }
    EXPECT_EQ(calls, 0) << "a mismatched call must never reach the host";
}

TEST_F(HostBridgeTest, AHandlerAnsweringTheWrongTypeGivesTheDefault) {
    // The signature and the call agree here, so the handler does run; its answer is checked
    // afterwards, and the text "7" is not converted to 7.
    m_registry->registerHandler(kWall, "getNum", "()I", [](auto) { return HostValue("7"); });
    LogCapture logs;
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 0);
    EXPECT_EQ(logs.problems().size(), 1u);
}

TEST_F(HostBridgeTest, HandlersMayCallTheBridgeAndChangeTheRegistryWhileRunning) {
    // The running handler replaces its own registry entry, so the function being executed has to
    // stay alive until it returns. The nested call also needs the bridge to be usable from inside
    // a handler.
    m_registry->registerHandler(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", [&](auto) {
        // The host completes the advertisement at once by calling back, and this request
        // replaces its own handler.
        m_registry->registerHandler(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V",
                                    [](auto) { return HostValue(); });
        (void)HostBridge::callInt(kWall, "getNum", "()I");
        return HostValue();
    });
    int nested = 0;
    m_registry->registerHandler(kWall, "getNum", "()I", [&](auto) {
        ++nested;
        return HostValue(1);
    });
    // This call runs the first handler, which raises nested to 1. The second call finds the empty
    // replacement, so nested stays at 1.
    HostBridge::callVoid(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", {""});
    HostBridge::callVoid(kAds, "_showEnterfullAdv", "(Ljava/lang/String;)V", {""});
    EXPECT_EQ(nested, 1);
}

TEST(HostBridgeDefaults, WithoutABackEndEveryMethodIsUnresolved) {
    // Set here because this test has no fixture and should not depend on what ran before it.
    HostBridge::setBackEnd(nullptr);
    LogCapture logs;
    EXPECT_EQ(HostBridge::callInt(kWall, "getNum", "()I"), 0);
    EXPECT_EQ(logs.problems().size(), 1u);
}

TEST(JniSignatureTest, ParsesTheTypesAHostCallCarries) {
    struct Case {
        const char* signature;
        std::vector<HostType> parameters;
        HostType result;
    };
    // A class type runs to its semicolon and counts as one parameter, so
    // "(Ljava/lang/String;IZZ)V" has four: String, Int, Bool, Bool.
    const std::vector<Case> cases = {
        {"()V", {}, HostType::Void},
        {"()Z", {}, HostType::Bool},
        {"()I", {}, HostType::Int},
        {"()F", {}, HostType::Float},
        {"()Ljava/lang/String;", {}, HostType::String},
        {"(Ljava/lang/String;)V", {HostType::String}, HostType::Void},
        {"(Ljava/lang/String;IZZ)V",
         {HostType::String, HostType::Int, HostType::Bool, HostType::Bool},
         HostType::Void},
        {"(FLjava/lang/String;Ljava/lang/String;)I",
         {HostType::Float, HostType::String, HostType::String},
         HostType::Int},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        auto parsed = engine::JniSignature::parse(c.signature);
        // Stops before the optional is dereferenced, which would be undefined if parsing had
        // failed.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->parameters, c.parameters);
        EXPECT_EQ(parsed->result, c.result);
    }
}

TEST(JniSignatureTest, RefusesMalformedAndUnsupportedSignatures) {
    // Covers missing parts, void as a parameter, text before or after the signature, String
    // without its semicolon, and valid JNI types that the bridge does not carry: long, double,
    // arrays and other classes.
    for (const char* signature :
         {"", "V", "()", "(", "(I", "(V)V", "()VV", "(J)V", "()D", "([I)V", "(Ljava/lang/Object;)V",
          "()Ljava/lang/String", "(Ljava/lang/String)V", "(I)Ljava/lang/Integer;", " ()V"}) {
        SCOPED_TRACE(signature);
        EXPECT_FALSE(engine::JniSignature::parse(signature).has_value());
        LogCapture logs;
        // The same text through the bridge must end in exactly one line, not one from the parser
        // and another from the lookup.
        HostBridge::callVoid(kWall, "IntentActivity", signature);
        EXPECT_EQ(logs.problems().size(), 1u);
    }
}
