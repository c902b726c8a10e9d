#pragma once

#include <filesystem>
#include <functional>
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

    // What open() does with a file it cannot use: damaged, not a database at all, or with a
    // settings table that is not this store's (another program's, or one whose declaration
    // damage has changed).
    //   Refuse:   fails, and leaves the file as it is for its owner to recover.
    //   SetAside: renames the file, with its write-ahead log, to "<name>.damaged-<epoch
    //             seconds>" beside it, logs where it went, and starts an empty store in its
    //             place (for the app's own file, whatever lies in its place is its own).
    // A file that is locked by another process is refused either way: it is in use.
    enum class OnDamage { Refuse, SetAside };

    // Writes that belong together (a reward and the mark that it was paid, a won level's
    // stars and their gold): while one lives, the store's writes go into one transaction,
    // which commits when the outermost Transaction ends, so a crash keeps all of them or
    // none. Transactions nest (inner ones join the outermost). Setters inside report
    // whether their write reached the transaction; a commit that fails rolls everything
    // back with one log line (lastError()). Closing the store commits an open one.
    class Transaction {
    public:
        explicit Transaction(Settings& settings);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Settings& m_settings;
    };

    static Settings& instance();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Opens (creating if needed) the database file; closes a previously open one.
    // Every page and row is checked first (SQLite's integrity check: a file whose rows are
    // out of key order or break a constraint is damaged too, even where a quicker check
    // passes), and the settings table must be exactly this store's (its columns, no
    // trigger or index of its own). Fails (false, lastError(), one log line) for a file that
    // is not a settings database or is damaged (unless `onDamage` sets it aside), or is
    // locked by another process beyond the busy timeout; a refused file is left untouched.
    bool open(const std::filesystem::path& databaseFile,
              Durability durability = Durability::ProcessCrash,
              OnDamage onDamage = OnDamage::Refuse);
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const std::filesystem::path& databaseFile() const;
    // Where the last open() put a damaged file aside; empty when it did not.
    [[nodiscard]] const std::filesystem::path& setAsideFile() const { return m_setAside; }

    // Called after every commit that reaches the file (a write outside a transaction, or
    // the end of the outermost Transaction), for tests that follow the store commit by
    // commit. Empty to stop.
    void setCommitListener(std::function<void()> listener);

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
    enum class Check { Ready, Damaged, Foreign, Refused };
    Check checkFile(Durability durability);
    bool setAside();
    void closeConnection();
    void beginTransaction();
    void endTransaction();
    void committed() const;

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statement> m_select;
    std::unique_ptr<Statement> m_upsert;
    std::unique_ptr<Statement> m_delete;
    std::unique_ptr<Statement> m_all;
    std::filesystem::path m_file;
    std::filesystem::path m_setAside;
    int m_busyTimeoutMillis = 2000;
    int m_transactionDepth = 0;
    bool m_inTransaction = false; // BEGIN succeeded for the outermost Transaction
    std::function<void()> m_commitListener;
    mutable std::string m_lastError;
};

[[nodiscard]] const char* settingsTypeName(Settings::Type type);

} // namespace engine

// Why SQLite in WAL mode: a commit appends to the write-ahead log and never rewrites the
// database in place, so a kill at any moment leaves either the old or the new value, and a
// commit costs one small append instead of a rewrite of the whole store.
