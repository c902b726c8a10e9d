#pragma once

#include "engine/platform/HostValue.h"
#include "engine/platform/JniSignature.h"

#include <span>
#include <string_view>

namespace engine {

// One call of a static host method, as the bridge hands it to a back end: the arguments
// already match the signature's parameters in number and type.
struct HostCall {
    std::string_view className;  // "org/velloran/game/AppActivity" style for JNI
    std::string_view methodName; // "getCurrentCountry"
    std::string_view signature;  // "()Ljava/lang/String;"
    const JniSignature& parsed;
    std::span<const HostValue> arguments;
};

// What came of a call.
struct HostOutcome {
    enum class Status {
        Done,       // the method ran; value holds its result
        Unresolved, // no such class, method or signature: the bridge logs the three strings
        Failed,     // it was found but did not complete (a Java exception); the back end
                    // has logged why
    };
    Status status = Status::Unresolved;
    HostValue value;
};

// Where host calls go: the JVM (JniHost) or handlers in this process (HostRegistry).
// A back end resolves the method anew on every call.
class HostBackEnd {
public:
    virtual ~HostBackEnd() = default;
    [[nodiscard]] virtual HostOutcome callStatic(const HostCall& call) = 0;
};

} // namespace engine
