#pragma once

#include "engine/platform/HostBackEnd.h"
#include "engine/platform/HostValue.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Calls static methods of the app's host side (its Java classes) by class, method and
// JNI signature:
//
//     std::string country = HostBridge::callString("org/velloran/game/AppActivity",
//                                                  "getCurrentCountry", "()Ljava/lang/String;");
//     HostBridge::callVoid(rankClass, "commit", "(Ljava/lang/String;IZZ)V",
//                          {id, score, false, flag});
//
// The method is resolved at every call; nothing is cached, so a host that appears (or a
// handler registered) later is found. A call that cannot be made returns the default of
// its type (empty, 0, false, 0.0f) after one log line:
//   - the back end cannot resolve the method: the line names class, method and signature;
//   - the signature is malformed or uses a type other than String, int, boolean, float;
//   - the arguments do not match the signature, or the call's result type does not;
//   - the method threw (the back end logs the exception).
// Main thread only: the JVM's thread rules and the game's state both ask for it.
class HostBridge {
public:
    // Takes ownership. Until set (and after nullptr) calls go to an empty HostRegistry,
    // so every method is unresolved.
    static void setBackEnd(std::unique_ptr<HostBackEnd> backEnd);
    [[nodiscard]] static HostBackEnd& backEnd();

    static void callVoid(std::string_view className, std::string_view methodName,
                         std::string_view signature,
                         std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] static std::string callString(std::string_view className,
                                                std::string_view methodName,
                                                std::string_view signature,
                                                std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] static int callInt(std::string_view className, std::string_view methodName,
                                     std::string_view signature,
                                     std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] static bool callBool(std::string_view className, std::string_view methodName,
                                       std::string_view signature,
                                       std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] static float callFloat(std::string_view className, std::string_view methodName,
                                         std::string_view signature,
                                         std::initializer_list<HostValue> arguments = {});

    // The general form: the result, or an empty HostValue of the expected type's default
    // when the call could not be made. `expected` is the result type the caller reads.
    [[nodiscard]] static HostValue call(HostType expected, std::string_view className,
                                        std::string_view methodName, std::string_view signature,
                                        std::span<const HostValue> arguments);
};

} // namespace engine
