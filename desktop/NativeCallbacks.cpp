/*
 * Keeps a table of named callbacks and checks each delivery against it. add() fills the table with
 * parameter types and functions. deliver() goes through accepts(), so it runs a function only with
 * arguments of the registered number and types.
 */
#include "desktop/NativeCallbacks.h"

namespace desktop {

void NativeCallbacks::add(std::string name, std::vector<engine::HostType> parameters,
                          Function function) {
    m_callbacks[std::move(name)] = Callback{std::move(parameters), std::move(function)};
}

const NativeCallbacks::Callback* NativeCallbacks::find(std::string_view name) const {
    auto found = m_callbacks.find(name);
    // Points into the map: adding other names leaves it valid, adding the same name changes what
    // it points to.
    return found == m_callbacks.end() ? nullptr : &found->second;
}

std::vector<std::string> NativeCallbacks::names() const {
    std::vector<std::string> out;
    for (const auto& [name, callback] : m_callbacks) {
        out.push_back(name);
    }
    return out;
}

bool NativeCallbacks::accepts(std::string_view name, std::span<const engine::HostValue> arguments,
                              std::string& error) const {
    const Callback* callback = find(name);
    if (callback == nullptr) {
        error = "no native callback \"" + std::string(name) + "\"";
        return false;
    }
    if (arguments.size() != callback->parameters.size()) {
        error = "\"" + std::string(name) + "\" takes " +
                std::to_string(callback->parameters.size()) + " argument(s), not " +
                std::to_string(arguments.size());
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Types have to be equal; nothing is converted. The message counts from 1, so a mismatch
        // at index 0 is reported as argument 1.
        if (arguments[i].type() != callback->parameters[i]) {
            error = "argument " + std::to_string(i + 1) + " of \"" + std::string(name) +
                    "\" must be " + engine::hostTypeName(callback->parameters[i]) + ", not " +
                    engine::hostTypeName(arguments[i].type());
            return false;
        }
    }
    return true;
}

bool NativeCallbacks::deliver(std::string_view name, std::span<const engine::HostValue> arguments,
                              std::string& error) const {
    if (!accepts(name, arguments, error)) {
        return false;
    }
    // accepts() has just found this name, so the lookup can't return null.
    find(name)->function(arguments);
    return true;
}

} // namespace desktop
