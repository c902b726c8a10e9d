/*
 * Passes each line either to an installed sink or to the platform's output, with the sink taking
 * precedence.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#include <string>
#endif

namespace engine {

namespace {

// Atomic, so that one thread may change the sink while another logs.
std::atomic<LogSink> g_sink{nullptr};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

} // namespace

void setLogSink(LogSink sink) {
    g_sink.store(sink);
}

void log(LogLevel level, std::string_view tag, std::string_view message) {
    // Loaded once, so the pointer that is tested is also the one called.
    if (LogSink sink = g_sink.load()) {
        sink(level, tag, message);
        return;
    }
#ifdef __ANDROID__
    // Indexed by LogLevel, so the order must follow the enum's.
    static constexpr int priorities[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN,
                                         ANDROID_LOG_ERROR};
    __android_log_print(priorities[static_cast<int>(level)], std::string(tag).c_str(), "%.*s",
                        static_cast<int>(message.size()), message.data());
#else
    // A string_view need not end in a zero byte, hence the explicit lengths.
    std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
#endif
}

} // namespace engine
