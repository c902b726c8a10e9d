#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Stand-in for the game analytics kit: the calls the game reports, recorded instead of
// sent. Each call appends one JSON line to "analytics.log" in the writable directory,
//
//     {"call":"startLevel","level":"chapter1_3","time":1700000000000}
//     {"call":"event","event":"addpoker","label":"chapter1_3","time":1700000000123}
//
// ("time" in epoch milliseconds from the engine clock; "label" only when given). Tests can
// also have the calls kept in memory: the recording is off until startRecording(), so the
// game keeps nothing of them however long it runs. Nothing the game does depends on it; a
// log file that cannot be written is reported in the log and the recording still happens.
// Main thread only.
class MobClickCpp {
public:
    struct Record {
        std::string call; // "startLevel", "finishLevel", "failLevel" or "event"
        std::string name; // the level name, or the event id
        std::optional<std::string> label;
        std::string line; // the JSON line written to the file
    };

    static void startLevel(std::string_view level);
    static void finishLevel(std::string_view level);
    static void failLevel(std::string_view level);
    static void event(std::string_view eventId, std::optional<std::string_view> label = {});

    // The calls since startRecording(), in order; empty while not recording.
    [[nodiscard]] static const std::vector<Record>& recorded();
    // Empties the recording and keeps every call from now on.
    static void startRecording();
    // Empties the recording and keeps no more calls.
    static void stopRecording();

    // The file name inside the writable directory.
    static constexpr std::string_view kLogFile = "analytics.log";
};
