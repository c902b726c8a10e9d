#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The app's key/value store of settings: integers, booleans, strings and floats by key,
// kept in one SQLite database in the writable directory.
//
// Every write is committed before it returns, so a value that a setter has returned for
// survives a crash or a kill of the process. Getters return the default when the key is
// missing (or was stored with another type). A store that cannot be opened or written
// reports it through `lastError()` and a log line; it never drops writes silently.
class Settings {
public:
    static Settings& instance();

    // Opens (creating if needed) the database file; closes a previously open one.
    bool open(const std::filesystem::path& databaseFile);
    void close();
    [[nodiscard]] bool isOpen() const;

    [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] bool getBool(std::string_view key, bool defaultValue = false) const;
    [[nodiscard]] std::string getString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue = 0) const;

    // Each returns false (and logs) when the value could not be stored.
    bool setInt(std::string_view key, int value);
    bool setBool(std::string_view key, bool value);
    bool setString(std::string_view key, std::string_view value);
    bool setFloat(std::string_view key, float value);

    [[nodiscard]] const std::string& lastError() const;
};

} // namespace engine
