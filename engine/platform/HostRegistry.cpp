/*
 * Keeps handlers in a map keyed by copies of the class, method and signature strings, and answers
 * the bridge's calls by exact lookup. One mutex guards the map in every method that touches it,
 * but is not held while a handler runs.
 */
#include "engine/platform/HostRegistry.h"

#include "engine/platform/HostBridge.h"

namespace engine {

HostRegistry& HostRegistry::install() {
    auto registry = std::make_unique<HostRegistry>();
    // Taken before the move, which hands over ownership but leaves the object at the same address.
    HostRegistry& installed = *registry;
    HostBridge::setBackEnd(std::move(registry));
    return installed;
}

void HostRegistry::registerHandler(std::string_view className, std::string_view methodName,
                                   std::string_view signature, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[Key(className, methodName, signature)] = std::move(handler);
}

bool HostRegistry::removeHandler(std::string_view className, std::string_view methodName,
                                 std::string_view signature) {
    std::lock_guard lock(m_mutex);
    return m_handlers.erase(Key(className, methodName, signature)) > 0;
}

void HostRegistry::clear() {
    std::lock_guard lock(m_mutex);
    m_handlers.clear();
}

bool HostRegistry::hasHandler(std::string_view className, std::string_view methodName,
                              std::string_view signature) const {
    std::lock_guard lock(m_mutex);
    return m_handlers.contains(Key(className, methodName, signature));
}

HostOutcome HostRegistry::callStatic(const HostCall& call) {
    // Declared outside the locked block so that it outlives the lock. Running the handler under
    // the lock would deadlock as soon as it registered or removed one, since std::mutex is not
    // recursive.
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_handlers.find(Key(call.className, call.methodName, call.signature));
        if (found == m_handlers.end()) {
            return {HostOutcome::Status::Unresolved, {}};
        }
        // A copy, so that the handler may replace or remove itself while it runs.
        handler = found->second;
    }
    return {HostOutcome::Status::Done, handler(call.arguments)};
}

} // namespace engine
