// The generator itself: two runs write the same bytes as the build did, nothing half
// written is left behind, and failures are reported as failures.

#include "Mp3Reader.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kBuilt = fs::path(VELLORAN_GENERATED_DIR) / "sound";

class ScratchDir {
public:
    // Clears whatever a former process with the same id left under this name, but does not create
    // the folder. The generator therefore has to make its own output folder, which the first test
    // relies on.
    explicit ScratchDir(const std::string& name)
        : m_path(fs::temp_directory_path() /
                 ("velloran-sound-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(m_path);
    }
    ~ScratchDir() { fs::remove_all(m_path); }
    [[nodiscard]] const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Runs the tool through the shell and gives its exit code, or -1 when the shell did not end
// normally. The argument string is pasted in as it is, so callers put single quotes around paths
// themselves.
int runGenerator(const std::string& arguments) {
    const std::string command =
        std::string("'") + VELLORAN_SOUND_TOOL + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gathers bare names without descending into subfolders. As a set it compares regardless of the
// order in which the folder lists its entries, and a surplus or lacking file in either folder
// makes two sets differ.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SoundGenerator, EveryRunWritesTheSameBytesAsTheBuild) {
    ScratchDir first("first"), second("second");
    ASSERT_EQ(runGenerator("'" + first.path().string() + "'"), 0);
    ASSERT_EQ(runGenerator("'" + second.path().string() + "'"), 0);

    const std::set<std::string> built = filesIn(kBuilt);
    // Without this an empty build folder would equal two empty outputs, and the loop below would
    // check nothing.
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(filesIn(first.path()), built);
    EXPECT_EQ(filesIn(second.path()), built);
    for (const std::string& name : built) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.substr(name.size() - 4), ".mp3") << "a leftover that is not a sound";
        const std::vector<unsigned char> bytes = readBytes(kBuilt / name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(readBytes(first.path() / name) == bytes);
        EXPECT_TRUE(readBytes(second.path() / name) == bytes);
    }
}

TEST(SoundGenerator, ReportsFailure) {
    // Exit code 2 stands for wrong arguments, 1 for a run that could not write its output.
    EXPECT_EQ(runGenerator(""), 2) << "no output folder";
    EXPECT_EQ(runGenerator("a b c"), 2) << "unknown arguments";

    // The output folder cannot be made below a plain file.
    ScratchDir scratch("blocked");
    fs::create_directories(scratch.path());
    const fs::path file = scratch.path() / "file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_EQ(runGenerator("'" + (file / "sound").string() + "'"), 1);
}

} // namespace
