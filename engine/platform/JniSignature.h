#pragma once

#include "engine/platform/HostValue.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A JNI method signature such as "(Ljava/lang/String;IZZ)V", limited to the types a host
// call carries (HostType). Parsing refuses every other type (long, double, arrays, other
// classes), so a call can never hand the JVM a value of the wrong size.
struct JniSignature {
    std::vector<HostType> parameters;
    HostType result = HostType::Void;

    // Nothing for a malformed signature or one with an unsupported type.
    [[nodiscard]] static std::optional<JniSignature> parse(std::string_view signature);
};

} // namespace engine
