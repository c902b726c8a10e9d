#include "engine/storage/Settings.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

constexpr std::string_view kTag = "Settings";

const char* storedTypeName(Settings::Type type) {
    switch (type) {
    case Settings::Type::Int:
        return "int";
    case Settings::Type::Bool:
        return "bool";
    case Settings::Type::String:
        return "string";
    case Settings::Type::Float:
        return "float";
    }
    return "?";
}

bool typeFromName(std::string_view name, Settings::Type& out) {
    for (Settings::Type type : {Settings::Type::Int, Settings::Type::Bool, Settings::Type::String,
                                Settings::Type::Float}) {
        if (name == storedTypeName(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// The SQLite storage class a value of the type must have; anything else was not written
// by this store.
int columnTypeOf(Settings::Type type) {
    switch (type) {
    case Settings::Type::Int:
    case Settings::Type::Bool:
        return SQLITE_INTEGER;
    case Settings::Type::Float:
        return SQLITE_FLOAT;
    case Settings::Type::String:
        return SQLITE_TEXT;
    }
    return SQLITE_NULL;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string_view{} : std::string_view(text, size);
}

std::string formatFloat(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

} // namespace

const char* settingsTypeName(Settings::Type type) {
    return storedTypeName(type);
}

// A prepared statement kept for the life of the connection; parameters are always bound.
struct Settings::Statement {
    sqlite3_stmt* handle = nullptr;

    ~Statement() { sqlite3_finalize(handle); }

    // Leaves the statement ready for its next use, whatever happened in this one.
    struct Use {
        sqlite3_stmt* handle;
        ~Use() {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        }
    };
};

struct Settings::Value {
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::Settings() = default;

Settings::~Settings() {
    close();
}

bool Settings::fail(std::string message) const {
    m_lastError = std::move(message);
    log(LogLevel::Error, kTag, m_lastError);
    return false;
}

bool Settings::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return fail("cannot set up " + m_file.string() + " (" + sql + "): " + text);
    }
    return true;
}

bool Settings::prepare(std::unique_ptr<Statement>& statement, const char* sql) {
    statement = std::make_unique<Statement>();
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement->handle, nullptr) !=
        SQLITE_OK) {
        return fail("cannot prepare a statement on " + m_file.string() + ": " +
                    sqlite3_errmsg(m_db));
    }
    return true;
}

// Runs a statement; its rows joined with "; ", the columns of a row with "|".
bool Settings::query(const char* sql, std::string& rows) {
    rows.clear();
    char* message = nullptr;
    int rc = sqlite3_exec(
        m_db, sql,
        [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (!text.empty()) {
                text += "; ";
            }
            for (int i = 0; i < columns; ++i) {
                text += i > 0 ? "|" : "";
                text += values[i] != nullptr ? values[i] : "";
            }
            return 0;
        },
        &rows, &message);
    if (rc != SQLITE_OK) {
        rows = message != nullptr ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Settings::open(const std::filesystem::path& databaseFile, Durability durability,
                    OnDamage onDamage) {
    close();
    m_lastError.clear();
    m_setAside.clear();
    m_file = databaseFile;

    Check check = checkFile(durability);
    if ((check == Check::Damaged || check == Check::Foreign) && onDamage == OnDamage::SetAside) {
        closeConnection();
        if (setAside()) {
            m_lastError.clear();
            check = checkFile(durability);
        } else {
            check = Check::Refused;
        }
    }
    if (check != Check::Ready) {
        std::string error = m_lastError;
        close();
        m_file = databaseFile;
        m_lastError = std::move(error);
        return false;
    }
    return true;
}

// Opens the connection, checks the file and prepares the statements; Damaged and Refused
// leave the connection open for open() to close.
Settings::Check Settings::checkFile(Durability durability) {
    const std::string name = m_file.string();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        fail("cannot open settings store " + name + ": " + message);
        return Check::Refused;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyTimeoutMillis);

    // Everything is read and checked before the first statement that writes, so that a
    // file that is not a database, is damaged, belongs to another program or is held
    // exclusively by another process is refused as it is. The full integrity check, not
    // the quick one: only it sees rows out of key order, which make lookups miss stored
    // keys and so lose writes that were reported done.
    std::string rows;
    if (!query("PRAGMA integrity_check", rows)) {
        // A page too broken for the check to walk fails the check itself.
        const int code = sqlite3_extended_errcode(m_db) & 0xFF;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
            fail("settings store " + name + " is damaged: " + rows);
            return Check::Damaged;
        }
        fail("cannot open settings store " + name + ": " + rows);
        return Check::Refused;
    }
    if (rows != "ok") {
        fail("settings store " + name + " is damaged: " + rows);
        return Check::Damaged;
    }
    // A file SQLite can read but not write (its header names a file format newer than this
    // build writes, as one flipped byte can make it, or the file is write-protected) would
    // open and then refuse every write. Known once the check has read the first page.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        fail("settings store " + name +
             " is damaged: it can be read but not written (a file format this build cannot "
             "write, or a read-only file)");
        return Check::Damaged;
    }
    // Only what this store makes is used: its one table, declared as it declares it. Anything
    // else (another program's table, a declaration a damaged page changed, a trigger that
    // would drop writes) is foreign. Names are compared with IS, so that a schema row whose
    // text a damaged page turned into a blob does not pass for the text.
    std::string others;
    if (!query("SELECT type, name FROM sqlite_schema WHERE NOT (type IS 'table' AND "
               "name IS 'settings' AND tbl_name IS 'settings')",
               others) ||
        !query("SELECT name FROM sqlite_schema WHERE type IS 'table' AND name IS 'settings'",
               rows)) {
        fail("cannot read the tables of " + name + ": " + rows + others);
        return Check::Refused;
    }
    std::string columns;
    if (!rows.empty() &&
        !query("SELECT name, type, \"notnull\", pk FROM pragma_table_xinfo('settings')", columns)) {
        fail("cannot read the tables of " + name + ": " + columns);
        return Check::Refused;
    }
    if (!others.empty() ||
        (!rows.empty() && columns != "key|TEXT|1|1; type|TEXT|1|0; value||0|0")) {
        fail("settings store " + name + " holds a foreign settings table (" +
             (rows.empty() ? std::string("no settings table") : columns) +
             (others.empty() ? "" : "; also " + others) + ")");
        return Check::Foreign;
    }

    // WAL with synchronous=NORMAL: a commit has written its frames to the log file before
    // it returns, and the kernel keeps them when the process dies; the fsync waits for
    // the checkpoint, so only a system crash could lose the newest commits. FULL adds
    // an fsync per commit for that case. Without WAL (a file system that cannot share
    // memory) the rollback journal needs FULL to stay durable.
    if (!query("PRAGMA journal_mode=WAL", rows)) {
        fail("cannot open settings store " + name + ": " + rows);
        return Check::Refused;
    }
    const bool wal = rows == "wal";
    if (!wal) {
        log(LogLevel::Warning, kTag,
            "write-ahead log unavailable for " + name + " (journal mode '" + rows +
                "'); using a synchronous rollback journal");
    }
    const bool full = durability == Durability::PowerLoss || !wal;
    const bool ready =
        execute(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") &&
        execute("CREATE TABLE IF NOT EXISTS settings ("
                "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID") &&
        prepare(m_select, "SELECT type, value FROM settings WHERE key = ?1") &&
        prepare(m_upsert, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = ?2, value = ?3") &&
        prepare(m_delete, "DELETE FROM settings WHERE key = ?1") &&
        prepare(m_all, "SELECT key, type, value FROM settings ORDER BY key");
    return ready ? Check::Ready : Check::Refused;
}

// Moves the damaged file and its log out of the way under one new name; the player's
// progress stays on disk for whoever can recover it.
bool Settings::setAside() {
    const std::string reason = m_lastError;
    const std::string base = m_file.string() + ".damaged-" + std::to_string(Clock::epochSeconds());
    std::filesystem::path aside = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(m_file, aside, error);
    if (error) {
        return fail("settings store " + m_file.string() + " is damaged and cannot be set aside (" +
                    error.message() + "): " + reason);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path part = m_file.string() + suffix;
        std::error_code ignored;
        if (std::filesystem::exists(part, ignored)) {
            std::filesystem::rename(part, aside.string() + suffix, ignored);
        }
    }
    m_setAside = aside;
    log(LogLevel::Error, kTag,
        "kept the damaged settings store as " + aside.string() +
            "; the game starts with an empty store");
    return true;
}

void Settings::closeConnection() {
    m_select.reset();
    m_upsert.reset();
    m_delete.reset();
    m_all.reset();
    if (m_db != nullptr) {
        // Closing the last connection checkpoints the log into the database file.
        if (sqlite3_close(m_db) != SQLITE_OK) {
            log(LogLevel::Error, kTag, "closing " + m_file.string() + ": " + sqlite3_errmsg(m_db));
            sqlite3_close_v2(m_db);
        }
        m_db = nullptr;
    }
}

void Settings::close() {
    if (m_transactionDepth > 0) {
        // The writes inside were reported done: they go to the file before it closes.
        m_transactionDepth = 1;
        endTransaction();
    }
    closeConnection();
    m_file.clear();
}

void Settings::setCommitListener(std::function<void()> listener) {
    m_commitListener = std::move(listener);
}

void Settings::committed() const {
    if (m_commitListener) {
        m_commitListener();
    }
}

Settings::Transaction::Transaction(Settings& settings) : m_settings(settings) {
    m_settings.beginTransaction();
}

Settings::Transaction::~Transaction() {
    m_settings.endTransaction();
}

void Settings::beginTransaction() {
    if (m_transactionDepth++ > 0 || m_db == nullptr) {
        return;
    }
    // IMMEDIATE takes the write lock now, so a locked file is seen here and not at the
    // commit, after the setters have reported their writes.
    m_inTransaction = execute("BEGIN IMMEDIATE");
    if (!m_inTransaction) {
        log(LogLevel::Warning, kTag, "writes of one transaction commit one by one instead");
    }
}

void Settings::endTransaction() {
    if (m_transactionDepth == 0 || --m_transactionDepth > 0) {
        return;
    }
    if (!m_inTransaction || m_db == nullptr) {
        m_inTransaction = false;
        return;
    }
    m_inTransaction = false;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot commit to " + m_file.string() + ": " + sqlite3_errmsg(m_db) +
             "; the writes of the transaction are undone");
        if (sqlite3_get_autocommit(m_db) == 0) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return;
    }
    committed();
}

bool Settings::isOpen() const {
    return m_db != nullptr;
}

const std::filesystem::path& Settings::databaseFile() const {
    return m_file;
}

void Settings::setBusyTimeoutMillis(int millis) {
    m_busyTimeoutMillis = millis;
}

const std::string& Settings::lastError() const {
    return m_lastError;
}

bool Settings::read(std::string_view key, Type type, Value& out) const {
    if (m_db == nullptr) {
        return fail("settings store is not open; reading '" + std::string(key) +
                    "' gives its default");
    }
    sqlite3_stmt* statement = m_select->handle;
    Statement::Use use{statement};
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        return false;
    }
    if (rc != SQLITE_ROW) {
        return fail("cannot read '" + std::string(key) + "' from " + m_file.string() + ": " +
                    sqlite3_errmsg(m_db));
    }
    Type stored{};
    std::string_view storedName = columnText(statement, 0);
    if (!typeFromName(storedName, stored) || stored != type ||
        sqlite3_column_type(statement, 1) != columnTypeOf(type)) {
        log(LogLevel::Warning, kTag,
            "key '" + std::string(key) + "' holds a " + std::string(storedName) + ", not a " +
                storedTypeName(type) + "; using the default");
        return false;
    }
    switch (type) {
    case Type::Int:
    case Type::Bool:
        out.integer = sqlite3_column_int64(statement, 1);
        break;
    case Type::Float:
        out.real = sqlite3_column_double(statement, 1);
        break;
    case Type::String:
        out.text = columnText(statement, 1);
        break;
    }
    return true;
}

bool Settings::write(std::string_view key, Type type, const Value& value) {
    if (m_db == nullptr) {
        return fail("settings store is not open; '" + std::string(key) + "' was not stored");
    }
    sqlite3_stmt* statement = m_upsert->handle;
    Statement::Use use{statement};
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, storedTypeName(type), -1, SQLITE_STATIC);
    switch (type) {
    case Type::Int:
    case Type::Bool:
        sqlite3_bind_int64(statement, 3, value.integer);
        break;
    case Type::Float:
        sqlite3_bind_double(statement, 3, value.real);
        break;
    case Type::String:
        sqlite3_bind_text(statement, 3, value.text.data(), static_cast<int>(value.text.size()),
                          SQLITE_STATIC);
        break;
    }
    // Outside a transaction the statement commits itself: SQLITE_DONE means committed.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        return fail("cannot store '" + std::string(key) + "' in " + m_file.string() + ": " +
                    sqlite3_errmsg(m_db));
    }
    if (!m_inTransaction) {
        committed();
    }
    return true;
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    Value value;
    if (!read(key, Type::Int, value)) {
        return defaultValue;
    }
    if (value.integer < std::numeric_limits<int>::min() ||
        value.integer > std::numeric_limits<int>::max()) {
        log(LogLevel::Warning, kTag,
            "key '" + std::string(key) + "' holds an integer out of range; using the default");
        return defaultValue;
    }
    return static_cast<int>(value.integer);
}

bool Settings::getBool(std::string_view key, bool defaultValue) const {
    Value value;
    return read(key, Type::Bool, value) ? value.integer != 0 : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    Value value;
    return read(key, Type::String, value) ? std::move(value.text) : std::string(defaultValue);
}

float Settings::getFloat(std::string_view key, float defaultValue) const {
    Value value;
    return read(key, Type::Float, value) ? static_cast<float>(value.real) : defaultValue;
}

bool Settings::setInt(std::string_view key, int value) {
    Value stored;
    stored.integer = value;
    return write(key, Type::Int, stored);
}

bool Settings::setBool(std::string_view key, bool value) {
    Value stored;
    stored.integer = value ? 1 : 0;
    return write(key, Type::Bool, stored);
}

bool Settings::setString(std::string_view key, std::string_view value) {
    Value stored;
    stored.text = value;
    return write(key, Type::String, stored);
}

bool Settings::setFloat(std::string_view key, float value) {
    // SQLite stores a NaN as NULL, which would read back as the default.
    if (std::isnan(value)) {
        return fail("cannot store '" + std::string(key) + "': NaN is not a storable float");
    }
    Value stored;
    stored.real = value;
    return write(key, Type::Float, stored);
}

bool Settings::remove(std::string_view key) {
    if (m_db == nullptr) {
        return fail("settings store is not open; '" + std::string(key) + "' was not removed");
    }
    sqlite3_stmt* statement = m_delete->handle;
    Statement::Use use{statement};
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        return fail("cannot remove '" + std::string(key) + "' from " + m_file.string() + ": " +
                    sqlite3_errmsg(m_db));
    }
    if (!m_inTransaction) {
        committed();
    }
    return true;
}

bool Settings::contains(std::string_view key) const {
    if (m_db == nullptr) {
        return false;
    }
    sqlite3_stmt* statement = m_select->handle;
    Statement::Use use{statement};
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(statement) == SQLITE_ROW;
}

std::vector<Settings::Entry> Settings::entries() const {
    std::vector<Entry> result;
    if (m_db == nullptr) {
        fail("settings store is not open; nothing to list");
        return result;
    }
    sqlite3_stmt* statement = m_all->handle;
    Statement::Use use{statement};
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Entry entry;
        entry.key = columnText(statement, 0);
        if (!typeFromName(columnText(statement, 1), entry.type)) {
            entry.type = Type::String;
        }
        switch (entry.type) {
        case Type::Int:
            entry.value = std::to_string(sqlite3_column_int64(statement, 2));
            break;
        case Type::Bool:
            entry.value = sqlite3_column_int64(statement, 2) != 0 ? "true" : "false";
            break;
        case Type::Float:
            entry.value = formatFloat(sqlite3_column_double(statement, 2));
            break;
        case Type::String:
            entry.value = columnText(statement, 2);
            break;
        }
        result.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        fail("cannot list " + m_file.string() + ": " + sqlite3_errmsg(m_db));
    }
    return result;
}

} // namespace engine
