#include "engine/platform/Clock.h"

#include "engine/base/Log.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

// Read from any thread (log time stamps, the host), set by tests and the driver.
std::atomic<bool> g_overridden{false};
std::atomic<std::int64_t> g_overrideMillis{0};

} // namespace

std::int64_t Clock::epochMillis() {
    if (g_overridden.load()) {
        return g_overrideMillis.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::epochSeconds() {
    std::int64_t millis = epochMillis();
    // Floor, so that a time just before the epoch is still in the second before it.
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

std::tm Clock::localTime() {
    std::time_t seconds = static_cast<std::time_t>(epochSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void Clock::setOverrideMillis(std::optional<std::int64_t> epochMillis) {
    if (epochMillis) {
        g_overrideMillis.store(*epochMillis);
    }
    g_overridden.store(epochMillis.has_value());
}

void Clock::advanceOverride(std::int64_t millis) {
    if (!g_overridden.load()) {
        log(LogLevel::Warning, "Clock",
            "advanceOverride ignored: the real clock is running; set an override first");
        return;
    }
    g_overrideMillis.fetch_add(millis);
}

} // namespace engine
