/*
 * Checks how Files maps a relative name to a file through an ordered list of search paths, which
 * names it refuses, and how it sets up the writable directory. Each fixture test works in its own
 * temporary tree with an "assets" and a "generated" branch. Files is one shared instance, so the
 * fixture saves its search paths before replacing them and puts them back at the end. LogCapture
 * tells a refused name, which is logged, from a missing file, which is not.
 */
#include "engine/platform/Files.h"

#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Files;
using testing_support::LogCapture;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run at the same time out of
        // each other's trees.
        m_root = fs::temp_directory_path() /
                 ("velloran-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a tree under this very
        // name.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "assets" / "csv");
        fs::create_directories(m_root / "generated" / "csv");
        // Has to come before setSearchPaths, or TearDown would restore the temporary paths instead
        // of the former ones.
        m_saved = Files::instance().searchPaths();
        Files::instance().setSearchPaths({m_root / "assets", m_root / "generated"});
    }
    void TearDown() override {
        Files::instance().setSearchPaths(m_saved);
        fs::remove_all(m_root);
    }

    // The path is relative to the root, not to a search path, so a test can also place files where
    // no search path reaches.
    void write(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((m_root / relative).parent_path());
        // Binary mode keeps newline bytes as they are. The temporary stream closes at the end of
        // the statement, so the bytes are in the file before a test reads it.
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

    fs::path m_root;
    std::vector<fs::path> m_saved;
};

} // namespace

TEST_F(FilesTest, TheFirstSearchPathThatHoldsTheNameWins) {
    write("assets/csv/section.csv", "from assets");
    write("generated/csv/section.csv", "from generated");
    write("generated/sound/coin.mp3", "generated only");
    Files& files = Files::instance();

    struct Case {
        const char* name;
        std::optional<std::string> bytes;
    };
    // The first name exists in both branches and must come from assets; the second exists only in
    // generated, so the search has to go on after a miss.
    const std::vector<Case> cases = {{"csv/section.csv", "from assets"},
                                     {"sound/coin.mp3", "generated only"},
                                     {"./csv/section.csv", "from assets"},
                                     {"csv/missing.csv", std::nullopt},
                                     {"csv", std::nullopt}}; // a directory is not a file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.readBytes(c.name), c.bytes);
        EXPECT_EQ(files.exists(c.name), c.bytes.has_value());
    }
    EXPECT_EQ(files.fullPath("sound/coin.mp3"), m_root / "generated" / "sound/coin.mp3");

    // With the order reversed the same name gives the other file, so the list order decides and no
    // earlier lookup is remembered.
    files.setSearchPaths({m_root / "generated", m_root / "assets"});
    EXPECT_EQ(files.readBytes("csv/section.csv"), "from generated");
    files.setSearchPaths({m_root / "assets"});
    // An added path goes to the end of the list: assets still wins for section.csv, and generated
    // is used only for what assets lacks.
    files.addSearchPath(m_root / "generated");
    EXPECT_EQ(files.readBytes("csv/section.csv"), "from assets");
    EXPECT_EQ(files.readBytes("sound/coin.mp3"), "generated only");
}

TEST_F(FilesTest, ReadBytesReturnsTheWholeFileByteForByte) {
    std::string bytes;
    for (int i = 0; i < 70000; ++i) {
        // 7 is odd, so the low byte of i * 7 takes all 256 values before it repeats. The data
        // therefore holds NUL, line ends and bytes above 127, which a text-mode or NUL-terminated
        // read would damage.
        bytes.push_back(static_cast<char>(i * 7));
    }
    write("assets/Pic/atlas.png", bytes);
    write("assets/empty.txt", "");
    EXPECT_EQ(Files::instance().readBytes("Pic/atlas.png"), bytes);
    // An empty file is found and gives an empty string, unlike a missing one, which gives nullopt.
    EXPECT_EQ(Files::instance().readBytes("empty.txt"), std::string());
}

TEST_F(FilesTest, NamesThatLeaveTheSearchPathsAreRefusedWithOneLogLine) {
    // Files that the names would reach if they were followed.
    write("secret.txt", "outside");
    // Makes the last refused name meaningful: cut at its NUL, it would name this existing file.
    write("assets/csv/section.csv", "inside");
    // Covers climbing out, ending on a parent step, absolute paths and the empty name. The last
    // entry gives its length, 15 characters plus NUL plus 'x' = 17, because a plain literal would
    // stop at the NUL.
    const std::vector<std::string> refused = {"../secret.txt",
                                              "..",
                                              "csv/../../secret.txt",
                                              "csv/..",
                                              "/etc/passwd",
                                              m_root / "secret.txt",
                                              "",
                                              std::string("csv/section.csv\0x", 17)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        {
            LogCapture logs;
            EXPECT_EQ(Files::instance().readBytes(name), std::nullopt);
            EXPECT_EQ(logs.problems().size(), 1u);
        }
        {
            LogCapture logs;
            EXPECT_FALSE(Files::instance().exists(name));
            EXPECT_EQ(Files::instance().fullPath(name), std::nullopt);
            // One line for exists and one for fullPath; neither may log twice or stay silent.
            EXPECT_EQ(logs.problems().size(), 2u);
        }
    }
}

// Only a path component that is exactly ".." climbs. Searching the whole name for two dots would
// wrongly refuse all of these.
TEST_F(FilesTest, DotsInsideNamesAreOrdinaryCharacters) {
    const std::vector<std::string> accepted = {"a..b.txt", "..hidden/x.txt", "dir../y.txt",
                                               "csv/.../z.txt"};
    for (const std::string& name : accepted) {
        SCOPED_TRACE(name);
        write("assets/" + name, name);
        LogCapture logs;
        EXPECT_EQ(Files::instance().readBytes(name), name);
        EXPECT_TRUE(logs.problems().empty());
    }
}

TEST_F(FilesTest, AMissingFileIsNotAProblemToLog) {
    LogCapture logs;
    EXPECT_FALSE(Files::instance().exists("csv/section.dat"));
    EXPECT_EQ(Files::instance().readBytes("csv/section.dat"), std::nullopt);
    EXPECT_TRUE(logs.problems().empty());
}

TEST_F(FilesTest, TheWritableDirectoryIsCreatedWhenMissing) {
    Files& files = Files::instance();
    // The writable directory also belongs to the shared instance, and the fixture does not save
    // it, so this test restores it itself.
    fs::path saved = files.writableDirectory();
    fs::path directory = m_root / "data" / "user" / "files";
    files.setWritableDirectory(directory);
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(files.writableDirectory(), directory);
    std::ofstream(directory / "probe") << "x";
    EXPECT_TRUE(fs::exists(directory / "probe"));

    // A path through a regular file cannot become a directory: logged, not hidden.
    write("blocker", "file");
    LogCapture logs;
    files.setWritableDirectory(m_root / "blocker" / "files");
    EXPECT_EQ(logs.problems().size(), 1u);
    files.setWritableDirectory(saved);
}

// Needs no fixture, since the default list comes from a static function and no file is touched.
// The size is asserted first because the next lines index the list.
TEST(FilesDefaults, SearchTheSourceAssetsThenTheGeneratedOnes) {
    std::vector<fs::path> defaults = Files::defaultSearchPaths();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0], fs::path(VELLORAN_ASSET_DIR));
    EXPECT_EQ(defaults[1], fs::path(VELLORAN_GENERATED_DIR));
}
