#pragma once

#include "engine/platform/HostValue.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The native callbacks the game exports to its host, by "Class.method" (the Java class
// without its package: "AdvertisementFactory.EnterAdvShowCompelete"), each with its
// parameter types. The simulated host and the script's `host` step deliver through here,
// calling the same C++ functions that the JNI exports forward to.
class NativeCallbacks {
public:
    using Function = std::function<void(std::span<const engine::HostValue> arguments)>;

    struct Callback {
        std::vector<engine::HostType> parameters;
        Function function;
    };

    // Replaces a callback of the same name.
    void add(std::string name, std::vector<engine::HostType> parameters, Function function);
    [[nodiscard]] const Callback* find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;

    // True when the name is known and the arguments match its parameters in number and
    // type; false with `error` set otherwise.
    [[nodiscard]] bool accepts(std::string_view name, std::span<const engine::HostValue> arguments,
                               std::string& error) const;
    // Calls the callback with the arguments, if it accepts them (else as accepts()).
    bool deliver(std::string_view name, std::span<const engine::HostValue> arguments,
                 std::string& error) const;

private:
    std::map<std::string, Callback, std::less<>> m_callbacks;
};

} // namespace desktop
