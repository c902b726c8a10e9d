/*
 * Turns each analytics call into one JSON line and appends it to a log in the writable directory.
 * The public calls differ in the names they hand to report(), which builds the line, writes it,
 * and then keeps a copy in memory while g_recording is set. A failed write is logged and does not
 * stop the recording.
 */
#include "kits/MobClickCpp.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up.
std::vector<MobClickCpp::Record>& recording() {
    static std::vector<MobClickCpp::Record> records;
    return records;
}

bool g_recording = false;

void report(std::string_view call, std::string_view nameField, std::string_view name,
            std::optional<std::string_view> label) {
    nlohmann::json entry;
    entry["call"] = call;
    entry[std::string(nameField)] = name;
    if (label) {
        entry["label"] = *label;
    }
    entry["time"] = engine::Clock::epochMillis();
    // Names come from content tables: bytes that are not UTF-8 are replaced, not thrown on.
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::filesystem::path file =
        engine::Files::instance().writableDirectory() / MobClickCpp::kLogFile;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    // A stream keeps its failed state, so this one check after the flush covers opening, writing
    // and flushing.
    if (!out) {
        engine::logError("MobClickCpp", "cannot append to " + file.string() + ": " + line);
    }

    if (!g_recording) {
        return;
    }
    // The line is moved from here on, so the error message above has to use it first.
    MobClickCpp::Record record{std::string(call), std::string(name), std::nullopt, std::move(line)};
    if (label) {
        record.label = std::string(*label);
    }
    recording().push_back(std::move(record));
}

} // namespace

void MobClickCpp::startLevel(std::string_view level) {
    report("startLevel", "level", level, std::nullopt);
}

void MobClickCpp::finishLevel(std::string_view level) {
    report("finishLevel", "level", level, std::nullopt);
}

void MobClickCpp::failLevel(std::string_view level) {
    report("failLevel", "level", level, std::nullopt);
}

void MobClickCpp::event(std::string_view eventId, std::optional<std::string_view> label) {
    report("event", "event", eventId, label);
}

const std::vector<MobClickCpp::Record>& MobClickCpp::recorded() {
    return recording();
}

void MobClickCpp::startRecording() {
    recording().clear();
    g_recording = true;
}

void MobClickCpp::stopRecording() {
    recording().clear();
    recording().shrink_to_fit();
    g_recording = false;
}
