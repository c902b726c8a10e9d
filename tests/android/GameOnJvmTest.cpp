// The app's library on a real JVM: GameOnJvm.java plays the app's part (see there); this
// program runs it with the JVM's JNI checks on, then reads the log and the settings store
// the game left.

#include "engine/storage/Settings.h"
#include "platform/JavaClasses.h"
#include "platform/RankUtil.h"
#include "tests/support/TestDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace std::string_literals;

namespace {

const std::filesystem::path kJvmDir = VELLORAN_JVM_DIR;

struct JvmRun {
    int status = -1;
    std::string output; // standard output: the driver's verdict, the JVM's JNI warnings
    std::string log;    // standard error: the engine's log lines

    [[nodiscard]] std::size_t logLines(const std::string& part) const {
        std::istringstream lines(log);
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameOnJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing_support::freshTestDirectory("velloran-jvm");
        std::filesystem::create_directories(data());
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    [[nodiscard]] std::filesystem::path data() const { return m_dir / "data"; }

    // Runs GameOnJvm in `mode` with the classes and the library's folder given.
    JvmRun run(const std::string& mode, const std::filesystem::path& classes,
               const std::filesystem::path& libraryDir) const {
        const std::filesystem::path out = m_dir / "out.txt";
        const std::filesystem::path err = m_dir / "err.txt";
        // VELLORAN_JVM_PICTURES=DIR keeps pictures of the run's steps for a person to see.
        std::string pictures;
        if (const char* dir = std::getenv("VELLORAN_JVM_PICTURES")) {
            pictures = " '-Dvelloran.pictures=" + std::string(dir) + "/" + mode + "'";
        }
        // A UTF-8 locale, so that the JVM maps the other package's folder names.
        const std::string command =
            "LC_ALL=C.UTF-8 '" VELLORAN_JAVA "' -Xcheck:jni" + pictures +
            " '-Djava.library.path=" + libraryDir.string() + "' -cp '" + classes.string() +
            "' GameOnJvm " + mode + " '" + data().string() + "' '" + VELLORAN_ASSET_DIR + "' '" +
            VELLORAN_GENERATED_DIR + "' > '" + out.string() + "' 2> '" + err.string() + "'";
        JvmRun result;
        const int status = std::system(command.c_str());
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(out);
        result.log = readFile(err);
        return result;
    }

    // What every run shows: the driver passed, the JVM's JNI checks found nothing, and the
    // library logged its one start-up line.
    static void expectCleanRun(const JvmRun& run, const std::string& mode) {
        EXPECT_EQ(run.status, 0) << run.output << run.log;
        EXPECT_NE(run.output.find("GameOnJvm " + mode + ": passed"), std::string::npos)
            << run.output;
        for (const char* problem : {"WARNING in native method", "FATAL ERROR", "Warning: JNI"}) {
            EXPECT_EQ(run.output.find(problem), std::string::npos) << run.output;
            EXPECT_EQ(run.log.find(problem), std::string::npos) << run.log;
        }
        EXPECT_EQ(run.logLines("D/main: "), 1u) << run.log;
    }

    // The settings store the run left, opened by the engine's own class.
    template <class Check> void inStore(Check check) const {
        engine::Settings store;
        ASSERT_TRUE(store.open(data() / "settings.sqlite")) << store.lastError();
        check(store);
    }

    std::filesystem::path m_dir;
};

const std::string kBoard = RankUtil::kLeaderboardId;
const std::string kTopKey = "save_google_Top_" + kBoard;
const std::string kMineKey = "save_my_google_rank_" + kBoard;

TEST_F(GameOnJvmTest, TheGameRunsThroughTheGlueAndTheHostClasses) {
    // Cached top entries that are not UTF-8, as a damaged store could hold them: they reach
    // Java with each broken byte replaced.
    {
        engine::Settings store;
        ASSERT_TRUE(store.open(data() / "settings.sqlite"));
        store.setString(kTopKey, "1,Ann\xff\xfe,pic/ann,7,1");
    }
    const JvmRun run = this->run("app", kJvmDir / "app" / "classes", VELLORAN_APP_LIBRARY_DIR);
    expectCleanRun(run, "app");
    EXPECT_EQ(run.logLines("cannot resolve"), 0u) << run.log;
    // The one failing host method: described by the JVM, logged once by the bridge.
    EXPECT_EQ(run.logLines("isRewardAdvLoad ()Z threw"), 1u) << run.log;
    EXPECT_EQ(run.logLines("java.lang.IllegalStateException"), 1u) << run.log;

    inStore([](engine::Settings& store) {
        // 15000 to begin with, 300 for the first day's sign-in, 2000 for the video (no
        // stars yet). The sign-in is taken; the wheel, closed unspun, is still due.
        EXPECT_EQ(store.getInt("Coin_Save"), 17300);
        EXPECT_FALSE(store.getBool("save_signin_reward", true));
        EXPECT_TRUE(store.getBool("save_sign_reward", false));
        // The leaderboard answers as Java sent them, in UTF-8: the NUL and the card beyond
        // U+FFFF kept, the unpaired surrogate replaced.
        EXPECT_EQ(store.getString(kTopKey),
                  "a1,Zo\xc3\xab \xe4\xb8\xad,http://x/a1,40,1|b2,nul\0here,b2,39,2|"
                  "c3,\xf0\x9f\x83\x8f card,c3,38,3|d4,lone\xef\xbf\xbd,d4,37,4"s);
        EXPECT_EQ(store.getString(kMineKey), "me,\xc3\x89lodie \xf0\x9f\x83\x8f,me,12,9");
    });
}

TEST_F(GameOnJvmTest, AMissingHostClassIsOneLogLinePerCallAndTheGameGoesOn) {
    // The app's classes without AppWall_SDK.
    const std::filesystem::path classes = m_dir / "classes";
    std::filesystem::copy(kJvmDir / "app" / "classes", classes,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path wall =
        classes / (std::string(kJavaPackagePath) + "/AppWall_SDK.class");
    ASSERT_TRUE(std::filesystem::remove(wall)) << wall;

    const JvmRun run = this->run("no-app-wall", classes, VELLORAN_APP_LIBRARY_DIR);
    expectCleanRun(run, "no-app-wall");
    const std::string wallClass = "class " + std::string(kJavaPackagePath) + "/AppWall_SDK";
    EXPECT_EQ(run.logLines("cannot resolve"), run.logLines(wallClass)) << run.log;
    // The map's count of apps (which reads 0), the banner's log line, the button's wall.
    EXPECT_EQ(run.logLines(wallClass + ", method getNum, signature ()I"), 1u) << run.log;
    EXPECT_EQ(run.logLines(wallClass + ", method cclog, signature (Ljava/lang/String;)V"), 1u)
        << run.log;
    EXPECT_EQ(run.logLines(wallClass + ", method IntentActivity, signature ()V"), 1u) << run.log;
}

TEST_F(GameOnJvmTest, NamesAreMangledForAPackageWithUnderscoresAndOtherLetters) {
    // org.velloran_jni.größe: Java_org_velloran_1jni_gr_000f6_000dfe_..., and the classes
    // found by FindClass under org/velloran_jni/größe.
    const JvmRun run =
        this->run("other-package", kJvmDir / "other" / "classes", VELLORAN_OTHER_LIBRARY_DIR);
    expectCleanRun(run, "other-package");
    EXPECT_EQ(run.logLines("cannot resolve"), 0u) << run.log;
    inStore([](engine::Settings& store) {
        EXPECT_EQ(store.getString(kTopKey).substr(0, 16), "a1,Zo\xc3\xab \xe4\xb8\xad,http");
    });
}

} // namespace
