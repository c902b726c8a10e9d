/*
 * Tests a settings store kept in an SQLite file, largely by looking at the file from outside: over
 * a second connection, as raw bytes, or after killing a process that was writing to it. Each test
 * gets its own directory and a store that is not yet open; the make... functions put damaged or
 * foreign files where the store is then asked to open one. The checks usually go together: the
 * return value, the error text, the number of logged problems and what the file holds afterwards.
 * The central rule is that a write reported as done outside a transaction is in the file, and a
 * refused one has changed nothing.
 */
#include "engine/storage/Settings.h"

#include "tests/support/LogCapture.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Settings;
using testing_support::LogCapture;

namespace {

// Reads the whole file in binary mode, so two results can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A raw connection, to look at or lock the file from outside the store.
class RawDatabase {
public:
    // sqlite3_open() creates a missing file on first use, which lets the make... functions below
    // start from nothing.
    explicit RawDatabase(const fs::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    // Two objects with the same handle would close it twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs several statements separated by semicolons and stops at the first that fails, so one
    // SQLITE_OK covers them all.
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // Gives the first column of the first row as text, whatever its stored type: the integer 14000
    // comes back as "14000". A query without rows and one that does not compile both give "<no
    // row>".
    std::string firstText(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text = "<no row>";
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // Copied before the statement is finalized, because SQLite's pointer is valid no
            // longer than that.
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Also ends the read, so the next query on this connection sees what others have committed
        // since. Finalizing a null statement does nothing.
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* m_db = nullptr;
};

// Damaged files of the kinds the store meets: overwritten as a whole, with broken pages,
// and with rows out of key order (the one SQLite's quick check lets through: the table was
// filled under a case-blind order and its declaration then changed behind SQLite's back).
void makeTextFile(const fs::path& path) {
    // The temporary stream is flushed and closed at the end of the statement, before the file is
    // opened as a database.
    std::ofstream(path) << std::string(3000, 'g');
}

void makeDamagedPages(const fs::path& path) {
    {
        // The inner scope ends the store before the bytes of its file are overwritten.
        Settings store;
        ASSERT_TRUE(store.open(path));
        // Rows of more than 50 bytes each add up to over 100,000 bytes, so the range overwritten
        // below lies well inside the file.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_TRUE(store.setString("key" + std::to_string(i), std::string(50, 'v')));
        }
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes this skips three and ruins the fourth and fifth. The header on the
    // first page survives, so the file is still recognised as a database.
    file.seekp(4096 * 3);
    file << std::string(4096 * 2, '\xA5');
}

void makeRowsOutOfOrder(const fs::path& path) {
    RawDatabase raw(path);
    // Without regard to case the rows lie as a, B, c, D. Under the declaration written afterwards,
    // which compares bytes, capitals come first and the right order would be B, D, a, c.
    ASSERT_EQ(raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, "
                       "type TEXT NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO settings VALUES ('a', 'int', 1), ('B', 'int', 2), "
                       "('c', 'int', 3), ('D', 'int', 4);"
                       "PRAGMA writable_schema = ON;"
                       "UPDATE sqlite_schema SET sql = 'CREATE TABLE settings (key TEXT PRIMARY "
                       "KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID' "
                       "WHERE name = 'settings';"),
              SQLITE_OK);
}

void makeForeignDatabase(const fs::path& path) {
    RawDatabase raw(path);
    // The table has the store's name but neither its columns nor its key.
    ASSERT_EQ(raw.exec("CREATE TABLE settings (name TEXT, data BLOB)"), SQLITE_OK);
}

// A damaged declaration that still names key, type and value: one comma more makes a fourth
// column that refuses every insert.
void makeDeclarationWithAnExtraColumn(const fs::path& path) {
    RawDatabase raw(path);
    // The columns are key, type, TEXT and value. An insert that names three of them leaves TEXT
    // null, which its NOT NULL refuses.
    ASSERT_EQ(raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type,TEXT NOT NULL, "
                       "value) WITHOUT ROWID"),
              SQLITE_OK);
}

// A trigger that drops every write the moment it lands: each one would be confirmed, then lost.
void makeTriggerThatDropsWrites(const fs::path& path) {
    {
        Settings store;
        ASSERT_TRUE(store.open(path));
    }
    RawDatabase raw(path);
    // The DELETE has no condition, so an insert takes the older rows with it too.
    ASSERT_EQ(raw.exec("CREATE TRIGGER forget AFTER INSERT ON settings BEGIN "
                       "DELETE FROM settings; END"),
              SQLITE_OK);
}

// The same trigger, with its table's name in the schema turned from text into a blob (as a
// damaged page can): SQLite still fires it, but it compares unequal to the text 'settings'.
void makeTriggerFiledUnderABlob(const fs::path& path) {
    makeTriggerThatDropsWrites(path);
    RawDatabase raw(path);
    // In SQLite a blob never equals a text, even with the same bytes, so a search of the schema
    // for triggers with tbl_name = 'settings' misses this one.
    ASSERT_EQ(raw.exec("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = "
                       "CAST('settings' AS BLOB) WHERE name = 'forget'"),
              SQLITE_OK);
}

// A store whose header says it was written in a newer file format (one byte flipped, as the
// fuzzer found): SQLite reads it, checks it clean and then refuses every write.
void makeNewerWriteFormat(const fs::path& path) {
    {
        Settings store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.setInt("Coin_Save", 15200));
    }
    // Opened for reading and writing together, as a plain output stream would truncate the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18); // the file format write version: 1 legacy, 2 write-ahead log
    // Only the write version is raised. The read version in the next byte stays as it was, which
    // is why the file can still be read.
    file.put('\x06');
}

// Gives each test an empty directory and a closed store; tests choose for themselves when and how
// to open it.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side apart. The name of a
        // parameterised test contains a slash, so the path may be two levels deep and needs
        // create_directories().
        m_dir = fs::temp_directory_path() /
                ("velloran-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "settings.db";
    }
    void TearDown() override {
        // The store lets go of its file before the directory is deleted.
        m_store.close();
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    fs::path m_file;
    Settings m_store;
};

} // namespace

TEST_F(SettingsStore, ValuesOfEveryTypeReadBackExactlyAfterReopening) {
    ASSERT_TRUE(m_store.open(m_file)) << m_store.lastError();
    const std::vector<int> ints = {0, 1, -1, 15000, INT_MAX, INT_MIN};
    // Includes both zeros, both infinities, the largest value and the smallest denormal one, where
    // a detour through rounded text would show.
    const std::vector<float> floats = {0.0f,    -0.0f,        1.5f, -2.25f,   FLT_MAX,
                                       FLT_MIN, FLT_TRUE_MIN, 0.1f, INFINITY, -INFINITY};
    // The string with a NUL is built with its length, 10, as the constructor without one would
    // stop after "nul".
    const std::vector<std::string> strings = {"",
                                              "3|7",
                                              "it's \"quoted\"",
                                              "\xe4\xb8\xad\xe6\x96\x87 and \xf0\x9f\x83\x8f",
                                              std::string("nul\0inside", 10),
                                              std::string(100000, 'x')};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        ASSERT_TRUE(m_store.setInt("int" + std::to_string(i), ints[i]));
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        ASSERT_TRUE(m_store.setFloat("float" + std::to_string(i), floats[i]));
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        ASSERT_TRUE(m_store.setString("string" + std::to_string(i), strings[i]));
    }
    ASSERT_TRUE(m_store.setBool("on", true));
    ASSERT_TRUE(m_store.setBool("off", false));

    m_store.close();
    // A second object, so that the values must come from the file and not from anything m_store
    // remembers.
    Settings reopened;
    ASSERT_TRUE(reopened.open(m_file)) << reopened.lastError();
    for (std::size_t i = 0; i < ints.size(); ++i) {
        SCOPED_TRACE(ints[i]);
        // 42 is not among the stored values, so a lost key cannot pass for a right answer. The
        // other types use defaults chosen the same way.
        EXPECT_EQ(reopened.getInt("int" + std::to_string(i), 42), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        float read = reopened.getFloat("float" + std::to_string(i), 42.0f);
        EXPECT_EQ(read, floats[i]);
        // Needed besides the comparison above, because 0.0 and -0.0 compare equal.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i]));
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reopened.getString("string" + std::to_string(i), "default"), strings[i]);
    }
    EXPECT_TRUE(reopened.getBool("on", false));
    EXPECT_FALSE(reopened.getBool("off", true));
}

TEST_F(SettingsStore, MissingKeysGiveTheCallersDefault) {
    ASSERT_TRUE(m_store.open(m_file));
    // Starts after the open, so only what the reads log is counted.
    LogCapture logs;
    EXPECT_EQ(m_store.getInt("Coin_Save", 15000), 15000);
    EXPECT_EQ(m_store.getInt("Coin_Save"), 0);
    EXPECT_TRUE(m_store.getBool("SAVE_MUSIC_SWITCH", true));
    EXPECT_FALSE(m_store.getBool("SAVE_MUSIC_SWITCH"));
    EXPECT_EQ(m_store.getString("save_rewarded_treasure_list", "none"), "none");
    EXPECT_EQ(m_store.getString("save_rewarded_treasure_list"), "");
    EXPECT_EQ(m_store.getFloat("volume", 0.5f), 0.5f);
    EXPECT_FALSE(m_store.contains("Coin_Save"));
    EXPECT_TRUE(logs.problems().empty()) << "a missing key is normal, not a problem";
}

TEST_F(SettingsStore, AValueReadAsAnotherTypeGivesTheDefaultAndAWarning) {
    ASSERT_TRUE(m_store.open(m_file));
    ASSERT_TRUE(m_store.setInt("int", 7));
    ASSERT_TRUE(m_store.setBool("bool", true));
    ASSERT_TRUE(m_store.setString("string", "7"));
    ASSERT_TRUE(m_store.setFloat("float", 7.0f));

    struct Read {
        const char* asType;
        // True if reading the key as this type returns the default passed in. Each default differs
        // from what a conversion would give: 7 read as a float would be 7, not -5.
        std::function<bool(const char* key)> givesDefault;
    };
    const std::vector<Read> reads = {
        {"int", [&](const char* key) { return m_store.getInt(key, -5) == -5; }},
        {"bool", [&](const char* key) { return m_store.getBool(key, false) == false; }},
        {"string", [&](const char* key) { return m_store.getString(key, "d") == "d"; }},
        {"float", [&](const char* key) { return m_store.getFloat(key, -5.0f) == -5.0f; }},
    };
    for (const char* key : {"int", "bool", "string", "float"}) {
        for (const Read& read : reads) {
            // Skips the matching type, which leaves twelve mismatched pairs.
            if (std::string_view(key) == read.asType) {
                continue;
            }
            SCOPED_TRACE(std::string(key) + " read as " + read.asType);
            LogCapture logs;
            EXPECT_TRUE(read.givesDefault(key));
            ASSERT_EQ(logs.problems().size(), 1u);
            EXPECT_NE(logs.problems()[0].find(key), std::string::npos) << logs.problems()[0];
        }
    }
}

TEST_F(SettingsStore, WritingAKeyWithAnotherTypeReplacesTheOldValue) {
    ASSERT_TRUE(m_store.open(m_file));
    ASSERT_TRUE(m_store.setString("LoginSystemTime", "2024-01-01"));
    ASSERT_TRUE(m_store.setInt("LoginSystemTime", 20240102));
    EXPECT_EQ(m_store.getInt("LoginSystemTime", 0), 20240102);
    // The old text must be gone, not merely hidden behind the new integer.
    EXPECT_EQ(m_store.getString("LoginSystemTime", "gone"), "gone");
    ASSERT_TRUE(m_store.remove("LoginSystemTime"));
    EXPECT_FALSE(m_store.contains("LoginSystemTime"));
    EXPECT_TRUE(m_store.remove("LoginSystemTime")) << "removing a missing key is not an error";
}

TEST_F(SettingsStore, KeysAreDataNeverSql) {
    ASSERT_TRUE(m_store.open(m_file));
    // Holds a quote that would end an SQL literal, printf directives, an empty key, non-ASCII
    // text, and a NUL between "k" and "ey".
    const std::vector<std::string> keys = {
        "x'); DROP TABLE settings; --", "a\"b", "%d%s%n", "", "\xe4\xb8\xad",
        std::string("k\0ey", 4)};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(m_store.setInt(keys[i], static_cast<int>(i) + 100));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_store.getInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_EQ(m_store.getInt("k", -1), -1) << "a key is compared in full, past a NUL";
    // One entry per key: the table still exists and no two keys were taken for the same.
    EXPECT_EQ(m_store.entries().size(), keys.size());
}

TEST_F(SettingsStore, ANanIsRefusedRatherThanReadBackAsTheDefault) {
    ASSERT_TRUE(m_store.open(m_file));
    ASSERT_TRUE(m_store.setFloat("ratio", 2.5f));
    LogCapture logs;
    // SQLite stores a NaN as NULL, so an accepted one could not be read back as the number that
    // was written.
    EXPECT_FALSE(m_store.setFloat("ratio", NAN));
    EXPECT_EQ(logs.problems().size(), 1u);
    // The refused write leaves the earlier value in place.
    EXPECT_EQ(m_store.getFloat("ratio", 0.0f), 2.5f);
}

TEST_F(SettingsStore, EntriesListEveryKeySortedWithTypeAndValue) {
    ASSERT_TRUE(m_store.open(m_file));
    // Written in the order b, a, d, c, so a sorted result cannot come from the order of insertion.
    ASSERT_TRUE(m_store.setString("b", "7|3"));
    ASSERT_TRUE(m_store.setInt("a", -4));
    ASSERT_TRUE(m_store.setBool("d", true));
    ASSERT_TRUE(m_store.setFloat("c", 0.25f));
    std::vector<Settings::Entry> entries = m_store.entries();
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::tuple<std::string, Settings::Type, std::string>> expected = {
        {"a", Settings::Type::Int, "-4"},
        {"b", Settings::Type::String, "7|3"},
        {"c", Settings::Type::Float, "0.25"},
        {"d", Settings::Type::Bool, "true"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].key, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].type, std::get<1>(expected[i]));
        EXPECT_EQ(entries[i].value, std::get<2>(expected[i]));
    }
}

TEST_F(SettingsStore, AWriteIsCommittedWhenTheSetterReturns) {
    ASSERT_TRUE(m_store.open(m_file));
    ASSERT_TRUE(m_store.setInt("Coin_Save", 14000));
    // Another connection sees it while the store stays open: nothing waits in a cache or
    // an open transaction.
    RawDatabase raw(m_file);
    EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'Coin_Save'"), "14000");
    // The journal mode is recorded in the database file, so this connection reports what the store
    // has set.
    EXPECT_EQ(raw.firstText("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStore, AClosedStoreRefusesWritesAndSaysSo) {
    LogCapture logs;
    EXPECT_FALSE(m_store.isOpen());
    EXPECT_FALSE(m_store.setInt("Coin_Save", 1));
    EXPECT_NE(m_store.lastError().find("not open"), std::string::npos) << m_store.lastError();
    EXPECT_EQ(m_store.getInt("Coin_Save", 15000), 15000);
    // One problem for the refused write and one for the read that fell back to its default.
    EXPECT_EQ(logs.problems().size(), 2u);
}

// A child process writes in a loop and reports each write the store confirmed; it is
// killed without warning at a random moment. Every confirmed write must be in the file.
class SettingsCrash : public SettingsStore,
                      public ::testing::WithParamInterface<Settings::Durability> {};

TEST_P(SettingsCrash, EveryConfirmedWriteSurvivesAKill) {
    // Few enough keys that longer runs wrap round and overwrite: value 702 goes to key 102, where
    // 402 was.
    constexpr int kKeys = 300;
    const unsigned seed = std::random_device{}();
    std::printf("crash test seed %u\n", seed);
    std::mt19937 random(seed);

    int lastConfirmed = -1;
    std::map<int, int> confirmedByKey; // key index -> last confirmed value
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // Numbering goes on from the last confirmed write, so over all rounds a higher value is a
        // later one.
        const int start = lastConfirmed + 1;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process; m_store is still closed here. The child leaves by _exit(), which skips the
            // test's clean-up and so spares the shared directory.
            Settings store;
            if (!store.open(m_file, GetParam())) {
                ::_exit(2);
            }
            for (int i = start;; ++i) {
                // A number is reported only after both writes have returned true. At most one
                // number can thus be in the file, wholly or in part, without having been reported.
                if (!store.setInt("key" + std::to_string(i % kKeys), i) ||
                    !store.setString("last", std::to_string(i))) {
                    ::_exit(3);
                }
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) {
                    ::_exit(4);
                }
            }
        }
        ::close(pipeEnds[1]);
        const int killAfter = std::uniform_int_distribution<int>(50, 1500)(random);
        int received = 0;
        int value = 0;
        bool killed = false;
        // Goes on reading after the kill, because reports still in the pipe are confirmed writes
        // too. It ends when the last write end is closed, which is why the parent has to close its
        // own copy first.
        while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) {
            lastConfirmed = value;
            confirmedByKey[value % kKeys] = value;
            if (++received == killAfter && !killed) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(pipeEnds[0]);
        int status = 0;
        // Waits until the child is gone, and its file locks with it, before the next round opens
        // the file.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit codes 2, 3 and 4 tell a failed open, a failed write and a failed report apart.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, status " << status;
        ASSERT_GE(received, killAfter);
    }

    ASSERT_TRUE(m_store.open(m_file)) << m_store.lastError();
    // A write that committed just before the kill may not have been reported yet: values
    // may be newer than the last confirmed one by at most that one write.
    int last = std::stoi(m_store.getString("last", "-1"));
    EXPECT_TRUE(last == lastConfirmed || last == lastConfirmed + 1) << last;
    for (const auto& [key, confirmed] : confirmedByKey) {
        int stored = m_store.getInt("key" + std::to_string(key), -1);
        // If 701 was confirmed last, key 102 may hold 402, its confirmed value, or 702, written
        // but not reported. Any other value is a lost or mangled write.
        ASSERT_TRUE(stored == confirmed || stored == lastConfirmed + 1)
            << "key" << key << " holds " << stored << ", confirmed " << confirmed;
    }
    m_store.close();
    RawDatabase raw(m_file);
    EXPECT_EQ(raw.firstText("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Durability, SettingsCrash,
                         ::testing::Values(Settings::Durability::ProcessCrash,
                                           Settings::Durability::PowerLoss),
                         [](const auto& param) {
                             // Gives the two runs readable names in place of an index; they become
                             // part of the test name and so of its directory.
                             return param.param == Settings::Durability::ProcessCrash
                                        ? std::string("ProcessCrash")
                                        : std::string("PowerLoss");
                         });

TEST_F(SettingsStore, AWriteBlockedByAnotherWriterFailsVisiblyAndChangesNothing) {
    // Set before the open and kept short, since the blocked write below waits for the whole of it.
    m_store.setBusyTimeoutMillis(50);
    ASSERT_TRUE(m_store.open(m_file));
    ASSERT_TRUE(m_store.setInt("Coin_Save", 15000));

    RawDatabase other(m_file);
    // In WAL mode this keeps other writers out but lets readers in, which the read further down
    // depends on.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.exec("INSERT INTO settings VALUES ('x', 'int', 1)"), SQLITE_OK);

    LogCapture logs;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_store.setInt("Coin_Save", 14000));
    auto waited = std::chrono::steady_clock::now() - started;
    // Ten milliseconds less than the timeout, as room for coarse timers.
    EXPECT_GE(waited, std::chrono::milliseconds(40)) << "the busy timeout was not waited for";
    EXPECT_NE(m_store.lastError().find("locked"), std::string::npos) << m_store.lastError();
    EXPECT_NE(m_store.lastError().find("Coin_Save"), std::string::npos) << m_store.lastError();
    ASSERT_EQ(logs.problems().size(), 1u);
    // Readers are not blocked in WAL mode, and they see the old value, not the refused one.
    EXPECT_EQ(m_store.getInt("Coin_Save", 0), 15000);

    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    // The same open store can write again once the lock is gone; the failure leaves nothing behind
    // that needs a reopen.
    EXPECT_TRUE(m_store.setInt("Coin_Save", 14000)) << m_store.lastError();
    EXPECT_EQ(m_store.getInt("Coin_Save", 0), 14000);
}

TEST_F(SettingsStore, AFileHeldExclusivelyByAnotherProcessDoesNotOpen) {
    {
        Settings first;
        ASSERT_TRUE(first.open(m_file));
        ASSERT_TRUE(first.setInt("Coin_Save", 123));
    }
    RawDatabase other(m_file);
    // This only selects the mode. The lock is taken by the statement below and then kept after its
    // COMMIT, until the connection closes.
    ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; UPDATE settings SET value = 5; COMMIT"), SQLITE_OK);

    m_store.setBusyTimeoutMillis(50);
    LogCapture logs;
    EXPECT_FALSE(m_store.open(m_file));
    EXPECT_FALSE(m_store.isOpen());
    EXPECT_NE(m_store.lastError().find("locked"), std::string::npos) << m_store.lastError();
    EXPECT_EQ(logs.problems().size(), 1u);
    EXPECT_FALSE(m_store.setInt("Coin_Save", 1)) << "no write may claim success";
}

TEST_F(SettingsStore, DamagedOrForeignFilesAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // A piece of the error text that tells the kinds of refusal apart.
        const char* errorMentions;
    };
    const std::vector<Case> cases = {
        {"text file", makeTextFile, "not a database"},
        {"damaged pages", makeDamagedPages, "damaged"},
        {"rows out of key order", makeRowsOutOfOrder, "damaged"},
        {"another program's database", makeForeignDatabase, "foreign"},
        {"a settings table with another column", makeDeclarationWithAnExtraColumn, "foreign"},
        {"a trigger on the settings table", makeTriggerThatDropsWrites, "foreign"},
        {"a trigger filed under a blob", makeTriggerFiledUnderABlob, "foreign"},
        {"a file format too new to write", makeNewerWriteFormat, "not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        c.make(m_file);
        // Taken after the file is made and before the store touches it, as the reference for the
        // comparison below.
        std::string before = fileBytes(m_file);
        LogCapture logs;
        EXPECT_FALSE(m_store.open(m_file));
        EXPECT_FALSE(m_store.isOpen());
        EXPECT_NE(m_store.lastError().find(c.errorMentions), std::string::npos)
            << m_store.lastError();
        // The message also has to say which file it is about.
        EXPECT_NE(m_store.lastError().find(m_file.string()), std::string::npos);
        EXPECT_EQ(logs.problems().size(), 1u);
        EXPECT_TRUE(fileBytes(m_file) == before) << "the file must be kept for recovery";
        // Placed after the count of logged problems, so that whatever this write logs is not
        // counted as the open's.
        EXPECT_FALSE(m_store.setInt("Coin_Save", 1));
    }
}

TEST_F(SettingsStore, RowsOutOfKeyOrderPassTheQuickCheckButAreDamage) {
    makeRowsOutOfOrder(m_file);
    {
        RawDatabase raw(m_file);
        // Guards the case itself: if the quick check noticed the disorder, the open below would
        // not show that the full check is run.
        ASSERT_EQ(raw.firstText("PRAGMA quick_check"), "ok") << "the case needs the full check";
        // What a store that used such a file would do: the write is confirmed, then lost.
        ASSERT_EQ(raw.exec("INSERT INTO settings VALUES ('D', 'int', 9) "
                           "ON CONFLICT (key) DO UPDATE SET value = 9"),
                  SQLITE_OK);
        ASSERT_NE(raw.firstText("SELECT value FROM settings WHERE key = 'D'"), "9");
    }
    LogCapture logs;
    EXPECT_FALSE(m_store.open(m_file));
    EXPECT_NE(m_store.lastError().find("damaged"), std::string::npos) << m_store.lastError();
    // The message must carry SQLite's own finding, which shows that the order of the rows was the
    // reason.
    EXPECT_NE(m_store.lastError().find("PRIMARY KEY order"), std::string::npos)
        << m_store.lastError();
}

TEST_F(SettingsStore, ADamagedFileIsSetAsideAndAnEmptyStoreTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"text file", makeTextFile},
        {"damaged pages", makeDamagedPages},
        {"rows out of key order", makeRowsOutOfOrder},
        {"another program's database", makeForeignDatabase},
        {"a settings table with another column", makeDeclarationWithAnExtraColumn},
        {"a trigger on the settings table", makeTriggerThatDropsWrites},
        {"a trigger filed under a blob", makeTriggerFiledUnderABlob},
        {"a file format too new to write", makeNewerWriteFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole directory, not just the database, because the previous row left its
        // set-aside file there. The store has been closed at the end of that row.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        c.make(m_file);
        const std::string before = fileBytes(m_file);

        LogCapture logs;
        // The same files as in the test above, which opens them without SetAside and gets a
        // refusal; here the open has to succeed.
        ASSERT_TRUE(
            m_store.open(m_file, Settings::Durability::ProcessCrash, Settings::OnDamage::SetAside))
            << m_store.lastError();
        const fs::path aside = m_store.setAsideFile();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), m_dir);
        // rfind() with position 0 can match only at the start, so this asks whether the name
        // begins with the prefix.
        EXPECT_EQ(aside.filename().string().rfind("settings.db.damaged-", 0), 0u) << aside;
        EXPECT_TRUE(fileBytes(aside) == before) << "the player's progress is kept as it was";
        ASSERT_EQ(logs.problems().size(), 2u) << "the damage, and where the file went";
        EXPECT_NE(logs.problems()[1].find(aside.string()), std::string::npos) << logs.problems()[1];
        // The open ended well, so the error text of the damage must not linger.
        EXPECT_TRUE(m_store.lastError().empty()) << m_store.lastError();

        EXPECT_TRUE(m_store.entries().empty()) << "nothing of the damaged file is used";
        ASSERT_TRUE(m_store.setInt("Coin_Save", 14000));
        m_store.close();
        // Opened without SetAside this time, so the new file has to pass as an undamaged store by
        // itself.
        ASSERT_TRUE(m_store.open(m_file)) << m_store.lastError();
        // The path belongs to the latest open, which moved nothing.
        EXPECT_TRUE(m_store.setAsideFile().empty());
        EXPECT_EQ(m_store.getInt("Coin_Save", 0), 14000) << "a confirmed write reads back";
        m_store.close();
    }
}

TEST_F(SettingsStore, AFileInUseByAnotherProcessIsNeverSetAside) {
    {
        Settings first;
        ASSERT_TRUE(first.open(m_file));
        ASSERT_TRUE(first.setInt("Coin_Save", 123));
    }
    RawDatabase other(m_file);
    ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; UPDATE settings SET value = 5; COMMIT"), SQLITE_OK);
    m_store.setBusyTimeoutMillis(50);
    // A lock is no sign of damage, so even with SetAside the open must fail and leave the file
    // where it is.
    EXPECT_FALSE(
        m_store.open(m_file, Settings::Durability::ProcessCrash, Settings::OnDamage::SetAside));
    EXPECT_NE(m_store.lastError().find("locked"), std::string::npos) << m_store.lastError();
    EXPECT_TRUE(m_store.setAsideFile().empty());
    // Searches the directory as well, so the result does not depend on what the store says about
    // itself.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    }
}

TEST_F(SettingsStore, ATransactionsWritesReachTheFileTogether) {
    ASSERT_TRUE(m_store.open(m_file));
    int commits = 0;
    // Counts commits and not writes, which is how the steps below tell one from the other.
    m_store.setCommitListener([&] { ++commits; });
    ASSERT_TRUE(m_store.setInt("Coin_Save", 15000));
    EXPECT_EQ(commits, 1) << "a write outside a transaction commits by itself";

    RawDatabase raw(m_file);
    {
        // Opens the transaction; the commit comes when this object goes out of scope, so the
        // braces decide when the writes reach the file.
        Settings::Transaction reward(m_store);
        ASSERT_TRUE(m_store.setInt("Coin_Save", 15500));
        {
            Settings::Transaction inner(m_store);
            ASSERT_TRUE(m_store.setBool("save_signin_reward", false));
        }
        EXPECT_EQ(commits, 1) << "an inner transaction joins the outer one";
        EXPECT_EQ(m_store.getInt("Coin_Save", 0), 15500) << "the store reads its own writes";
        EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'Coin_Save'"), "15000")
            << "nothing reaches the file before the end";
        EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'save_signin_reward'"),
                  "<no row>");
    }
    // Two writes and two transaction objects, yet a single commit on top of the first.
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'Coin_Save'"), "15500");
    // A bool is stored as a number, so false reads as "0".
    EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'save_signin_reward'"), "0");

    {
        // This object outlives the close() inside its scope. Its own end must then add nothing,
        // which the count of 3 confirms.
        Settings::Transaction open(m_store);
        ASSERT_TRUE(m_store.setInt("Coin_Save", 16000));
        m_store.close(); // the write was reported done: it is committed, not dropped
    }
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(raw.firstText("SELECT value FROM settings WHERE key = 'Coin_Save'"), "16000");
}

TEST_F(SettingsStore, AKillInsideATransactionKeepsNoneOfItsWrites) {
    {
        // Sets the starting values and closes again before the fork, so no connection is shared
        // with the child.
        Settings store;
        ASSERT_TRUE(store.open(m_file));
        ASSERT_TRUE(store.setInt("Coin_Save", 15000));
        ASSERT_TRUE(store.setBool("save_signin_reward", true));
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        Settings store;
        if (!store.open(m_file)) {
            ::_exit(2);
        }
        Settings::Transaction reward(store);
        const char done = 1;
        // The byte is sent only after the write has returned true and while the transaction is
        // still open, so the parent's kill is bound to fall between the two.
        if (!store.setInt("Coin_Save", 15500) || ::write(pipeEnds[1], &done, 1) != 1) {
            ::_exit(3);
        }
        ::pause(); // killed here, between the gold and the mark
        ::_exit(4);
    }
    ::close(pipeEnds[1]);
    char done = 0;
    // Blocks until the child is inside its transaction. If the child exits early, the pipe closes,
    // the read returns 0 and the test stops here.
    ASSERT_EQ(::read(pipeEnds[0], &done, 1), 1);
    ::close(pipeEnds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(m_store.open(m_file)) << m_store.lastError();
    // 15500 was accepted but never committed, so the file still holds the value from before the
    // transaction.
    EXPECT_EQ(m_store.getInt("Coin_Save", 0), 15000) << "the gold went with its mark";
    EXPECT_TRUE(m_store.getBool("save_signin_reward", false));
}

TEST_F(SettingsStore, AFileInAMissingDirectoryIsAnError) {
    LogCapture logs;
    // The store does not create missing directories; the open fails and logs one problem.
    EXPECT_FALSE(m_store.open(m_dir / "no" / "such" / "settings.db"));
    EXPECT_NE(m_store.lastError().find("cannot open"), std::string::npos) << m_store.lastError();
    EXPECT_EQ(logs.problems().size(), 1u);
}
