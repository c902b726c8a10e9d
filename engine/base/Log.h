#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one tagged line: the Android log on Android, standard error elsewhere.
// Tests can capture lines with a sink.
void log(LogLevel level, std::string_view tag, std::string_view message);

// Receives every line instead of the default output while installed; nullptr restores it.
using LogSink = void (*)(LogLevel level, std::string_view tag, std::string_view message);
void setLogSink(LogSink sink);

inline void logDebug(std::string_view tag, std::string_view message) {
    log(LogLevel::Debug, tag, message);
}
inline void logError(std::string_view tag, std::string_view message) {
    log(LogLevel::Error, tag, message);
}

} // namespace engine
