#pragma once

#include "engine/base/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Collects the engine's log lines ("tag: message") while alive, so that a test can check
// that a failure was reported, and reported once.
class LogCapture {
public:
    LogCapture() {
        entries().clear();
        engine::setLogSink(&collect);
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void clear() { entries().clear(); }

    // Lines at warning level or above.
    [[nodiscard]] std::vector<std::string> problems() const {
        std::vector<std::string> lines;
        for (const auto& [level, line] : entries()) {
            if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) {
                lines.push_back(line);
            }
        }
        return lines;
    }

private:
    using Entry = std::pair<engine::LogLevel, std::string>;

    static std::vector<Entry>& entries() {
        static std::vector<Entry> collected;
        return collected;
    }
    static void collect(engine::LogLevel level, std::string_view tag, std::string_view message) {
        entries().emplace_back(level, std::string(tag) + ": " + std::string(message));
    }
};

} // namespace testing_support
