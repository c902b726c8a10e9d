#pragma once

#include "engine/platform/HostBackEnd.h"

#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

// The host inside this process: handlers registered by class, method and signature stand
// for the static Java methods (the desktop's simulated host, tests). A handler is looked
// up at each call, exactly as the JVM resolves a method: only the same three strings find
// it, and one registered after an earlier failed call is found by the next call.
//
// A handler receives the arguments in signature order and returns a value of the
// signature's result type (an empty HostValue for "V"); the bridge refuses a result of
// another type. Handlers may call the bridge and register or remove handlers while they
// run.
class HostRegistry : public HostBackEnd {
public:
    using Handler = std::function<HostValue(std::span<const HostValue> arguments)>;

    // Makes a new, empty registry the bridge's back end and returns it (owned by the
    // bridge, valid until the back end is replaced).
    static HostRegistry& install();

    // Replaces any handler of the same three strings.
    void registerHandler(std::string_view className, std::string_view methodName,
                         std::string_view signature, Handler handler);
    // True when there was one to remove.
    bool removeHandler(std::string_view className, std::string_view methodName,
                       std::string_view signature);
    void clear();
    [[nodiscard]] bool hasHandler(std::string_view className, std::string_view methodName,
                                  std::string_view signature) const;

    [[nodiscard]] HostOutcome callStatic(const HostCall& call) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex m_mutex; // the desktop host may register from its own thread
    std::map<Key, Handler> m_handlers;
};

} // namespace engine
