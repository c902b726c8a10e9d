/*
 * Calls the analytics functions and compares what lands in the log file with the recording in
 * memory. A fixture gives each test its own data directory, a stopped clock and a log sink that
 * gathers problems, and puts them back afterwards. The tests then read the file line by line as
 * JSON, force a write to fail, and switch the recording off and on.
 */
#include "kits/MobClickCpp.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::Clock;
using engine::Files;

namespace {

// Shared at file level because collect is a free function and cannot reach the fixture.
std::vector<std::string> g_problems;

void collect(engine::LogLevel level, std::string_view tag, std::string_view message) {
    // Lower levels are dropped, so ordinary log output does not count as a problem.
    if (level == engine::LogLevel::Error || level == engine::LogLevel::Warning) {
        g_problems.push_back(std::string(tag) + ": " + std::string(message));
    }
}

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Files::instance().writableDirectory();
        // The process id and test name keep tests that run at the same time apart. Leftovers are
        // removed first, since a process id can come round again and old lines would upset the
        // counts.
        m_dir = fs::temp_directory_path() /
                ("velloran-analytics-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        Files::instance().setWritableDirectory(m_dir);
        MobClickCpp::startRecording();
        Clock::setOverrideMillis(1700000000000);
        g_problems.clear();
        engine::setLogSink(&collect);
    }
    // The saved writable directory is set back before the temporary one is deleted, so later code
    // is not left pointing at a missing path.
    void TearDown() override {
        engine::setLogSink(nullptr);
        Clock::setOverrideMillis(std::nullopt);
        Files::instance().setWritableDirectory(m_saved);
        fs::remove_all(m_dir);
    }

    // Reads the file afresh on each call, so it sees only what has already reached it. A missing
    // file gives an empty list.
    [[nodiscard]] std::vector<std::string> fileLines() const {
        std::ifstream in(m_dir / MobClickCpp::kLogFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    fs::path m_dir;
    fs::path m_saved;
};

} // namespace

TEST_F(Analytics, EachCallIsOneJsonLineInTheDataDirectoryAndInTheRecording) {
    MobClickCpp::startLevel("chapter1_3");
    // Only the first call carries the start time; the four after it are 250 ms later.
    Clock::advanceOverride(250);
    MobClickCpp::event("addpoker", std::string_view("chapter1_3"));
    MobClickCpp::event("videofinish");
    MobClickCpp::finishLevel("chapter1_3");
    MobClickCpp::failLevel("chapter2_1");

    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 5u);
    struct Expected {
        const char* call;
        const char* field;
        const char* name;
        const char* label; // nullptr: no label
        long long time;
    };
    const Expected expected[] = {
        {"startLevel", "level", "chapter1_3", nullptr, 1700000000000},
        {"event", "event", "addpoker", "chapter1_3", 1700000000250},
        {"event", "event", "videofinish", nullptr, 1700000000250},
        {"finishLevel", "level", "chapter1_3", nullptr, 1700000000250},
        {"failLevel", "level", "chapter2_1", nullptr, 1700000000250},
    };
    const std::vector<MobClickCpp::Record>& recorded = MobClickCpp::recorded();
    ASSERT_EQ(recorded.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(lines[i]);
        const Expected& e = expected[i];
        nlohmann::json entry = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(entry["call"], e.call);
        EXPECT_EQ(entry[e.field], e.name);
        // This check has to come before entry["label"] is read: on a non-const JSON object the
        // brackets add a missing key, which would also change the size checked below.
        EXPECT_EQ(entry.contains("label"), e.label != nullptr);
        if (e.label != nullptr) {
            EXPECT_EQ(entry["label"], e.label);
        }
        EXPECT_EQ(entry["time"], e.time);
        // Call, name and time make three keys, and a label the fourth; any extra key fails here.
        EXPECT_EQ(entry.size(), e.label != nullptr ? 4u : 3u);
        EXPECT_EQ(recorded[i].call, e.call);
        EXPECT_EQ(recorded[i].name, e.name);
        EXPECT_EQ(recorded[i].label.has_value(), e.label != nullptr);
        EXPECT_EQ(recorded[i].line, lines[i]);
    }
    EXPECT_TRUE(g_problems.empty());
}

TEST_F(Analytics, OddNamesStayOnOneLineAndReadBackAsTheyWere) {
    // A quote, a line break, a backslash and bytes outside ASCII. If the line break were written
    // unescaped, it would split its entry and the file would have more than five lines.
    const std::string names[] = {"a\"b", "line\nbreak", "back\\slash",
                                 "\xe7\xab\xa0\xe8\x8a\x82 1"};
    for (const std::string& name : names) {
        MobClickCpp::startLevel(name);
    }
    // Bytes that are not UTF-8 are replaced rather than thrown on.
    MobClickCpp::event("addpoker", std::string_view("bad\xff"));
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(nlohmann::json::parse(lines[i])["level"], names[i]);
    }
    // The invalid byte turns into U+FFFD, three bytes in UTF-8, and the text before it is kept.
    EXPECT_EQ(nlohmann::json::parse(lines[4])["label"], "bad\xef\xbf\xbd");
}

TEST_F(Analytics, ALogThatCannotBeWrittenIsReportedAndTheRecordingGoesOn) {
    // Opening a directory for writing fails whatever rights the user has, which removing write
    // permission would not ensure for root.
    fs::create_directories(m_dir / MobClickCpp::kLogFile); // a directory in the file's place
    MobClickCpp::finishLevel("chapter1_3");
    // One failed call gives one message, and it must name the path so the cause can be found.
    ASSERT_EQ(g_problems.size(), 1u);
    EXPECT_NE(g_problems[0].find((m_dir / MobClickCpp::kLogFile).string()), std::string::npos)
        << g_problems[0];
    ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
    EXPECT_EQ(MobClickCpp::recorded()[0].call, "finishLevel");
}

TEST_F(Analytics, WithoutARecordingNothingIsKeptInMemory) {
    // SetUp has started a recording, so it must be stopped first.
    MobClickCpp::stopRecording();
    for (int i = 0; i < 1000; ++i) {
        MobClickCpp::event("addpoker", std::string_view("chapter1_3"));
    }
    EXPECT_TRUE(MobClickCpp::recorded().empty()) << "a long game keeps nothing of its calls";
    EXPECT_EQ(fileLines().size(), 1000u) << "every call is still reported";
    MobClickCpp::startRecording();
    MobClickCpp::finishLevel("chapter1_3");
    // The new recording holds only the call made after it began, none of the thousand before.
    ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
    EXPECT_EQ(MobClickCpp::recorded()[0].call, "finishLevel");
}
