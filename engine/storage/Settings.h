#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The app's key/value store of settings: integers, booleans, strings and floats by key,
// kept in one SQLite database in the writable directory.
//
// Every write is committed before it returns, so a value that a setter has returned for
// survives a crash or a kill of the process. Getters return the default when the key is
// missing (or was stored with another type). A store that cannot be opened or written
// reports it through `lastError()` and a log line; it never drops writes silently.
//
// Keys are bound as parameters, never pasted into SQL, so any text is a valid key.
// Main thread only; one object owns one connection.
class Settings {
public:
    // How far a confirmed write is guaranteed to reach.
    //   ProcessCrash: survives a crash or kill of the process (the commit is in the
    //                 kernel's page cache when the setter returns; no fsync per write).
    //   PowerLoss:    also survives a crash of the system or a loss of power (fsync of
    //                 the journal on every write).
    enum class Durability { ProcessCrash, PowerLoss };

    // What a key holds; the dump of the store lists it.
    enum class Type { Int, Bool, String, Float };
    struct Entry {
        std::string key;
        Type type;
        std::string value; // as text: decimal numbers, "true"/"false", the string itself
    };

    static Settings& instance();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Opens (creating if needed) the database file; closes a previously open one.
    // Fails (false, lastError(), one log line) for a file that is not a settings
    // database, is damaged, or is locked by another process beyond the busy timeout;
    // such a file is left untouched.
    bool open(const std::filesystem::path& databaseFile,
              Durability durability = Durability::ProcessCrash);
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const std::filesystem::path& databaseFile() const;

    // How long a read or write waits for another connection's lock before it fails.
    // Takes effect at the next open(). Default 2000 ms.
    void setBusyTimeoutMillis(int millis);

    [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] bool getBool(std::string_view key, bool defaultValue = false) const;
    [[nodiscard]] std::string getString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue = 0) const;

    // Each returns false (and logs) when the value could not be stored; the stored value is
    // then unchanged. A key written with another type than before takes the new type.
    // setFloat refuses NaN (infinities are stored).
    bool setInt(std::string_view key, int value);
    bool setBool(std::string_view key, bool value);
    bool setString(std::string_view key, std::string_view value);
    bool setFloat(std::string_view key, float value);

    // Removes a key (true also when it was not there).
    bool remove(std::string_view key);
    [[nodiscard]] bool contains(std::string_view key) const;
    // Every key with its type and value, sorted by key (for dumps of the store).
    [[nodiscard]] std::vector<Entry> entries() const;

    // The message of the last failure (empty when none happened since open()).
    [[nodiscard]] const std::string& lastError() const;

private:
    struct Statement;
    struct Value;

    [[nodiscard]] bool read(std::string_view key, Type type, Value& out) const;
    bool write(std::string_view key, Type type, const Value& value);
    bool fail(std::string message) const;
    bool execute(const char* sql);
    bool query(const char* sql, std::string& rows);
    bool prepare(std::unique_ptr<Statement>& statement, const char* sql);

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statement> m_select;
    std::unique_ptr<Statement> m_upsert;
    std::unique_ptr<Statement> m_delete;
    std::unique_ptr<Statement> m_all;
    std::filesystem::path m_file;
    int m_busyTimeoutMillis = 2000;
    mutable std::string m_lastError;
};

[[nodiscard]] const char* settingsTypeName(Settings::Type type);

} // namespace engine

// Why SQLite in WAL mode: a commit appends to the write-ahead log and never rewrites the
// database in place, so a kill at any moment leaves either the old or the new value, and a
// commit costs one small append instead of a rewrite of the whole store.
