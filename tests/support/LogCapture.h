#pragma once

#include "engine/base/Log.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Collects the engine's log lines while alive, so that a test can check that a failure was
// reported, and reported once. One at a time: the engine has one sink.
class LogCapture {
public:
    struct Entry {
        engine::LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture() {
        clear();
        engine::setLogSink(&collect);
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static void clear() { stored().clear(); }

    [[nodiscard]] static const std::vector<Entry>& entries() { return stored(); }
    // Every line as "tag: message", in order.
    [[nodiscard]] static std::vector<std::string> lines() {
        std::vector<std::string> all;
        for (const Entry& entry : stored()) {
            all.push_back(entry.tag + ": " + entry.message);
        }
        return all;
    }
    // How many lines ("tag: message") hold the fragment.
    [[nodiscard]] static std::size_t count(std::string_view fragment) {
        std::size_t n = 0;
        for (const std::string& line : lines()) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    [[nodiscard]] static bool contains(std::string_view fragment) { return count(fragment) > 0; }
    // Lines at warning level or above.
    [[nodiscard]] static std::vector<std::string> problems() {
        std::vector<std::string> found;
        for (const Entry& entry : stored()) {
            if (entry.level == engine::LogLevel::Warning ||
                entry.level == engine::LogLevel::Error) {
                found.push_back(entry.tag + ": " + entry.message);
            }
        }
        return found;
    }

private:
    static std::vector<Entry>& stored() {
        static std::vector<Entry> collected;
        return collected;
    }
    static void collect(engine::LogLevel level, std::string_view tag, std::string_view message) {
        stored().push_back({level, std::string(tag), std::string(message)});
    }
};

} // namespace testing_support
