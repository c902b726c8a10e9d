// Runs the built `velloran` program as a person or a CI job would.

#include "DesktopTestSupport.h"
#include "engine/storage/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <sys/wait.h>

namespace desktop {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Runs the program with the arguments (already quoted for the shell), `input` on its
// standard input.
Outcome runProgram(const testing::TemporaryDirectory& dir, const std::string& arguments,
                   const std::string& input = {}, const std::string& prefix = {}) {
    std::filesystem::path in = dir.path() / "stdin.txt";
    std::filesystem::path out = dir.path() / "stdout.txt";
    std::filesystem::path err = dir.path() / "stderr.txt";
    std::ofstream(in) << input;
    std::string command = "SDL_AUDIODRIVER=dummy " + prefix + shellQuoted(VELLORAN_PROGRAM) + " " +
                          arguments + " <" + shellQuoted(in) + " >" + shellQuoted(out) + " 2>" +
                          shellQuoted(err);
    int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    return outcome;
}

Outcome runScript(const testing::TemporaryDirectory& dir, const std::string& script,
                  const std::string& options = {}) {
    return runProgram(dir, "script - " + options, script);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgba;
    [[nodiscard]] long distinctColours() const {
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97) {
            std::uint32_t c = rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
        return static_cast<long>(seen.size());
    }
};

std::optional<Picture> readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return picture;
}

TEST(Program, ABadScriptIsRejectedWithItsLineNumberBeforeAnythingRuns) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    auto bad = runScript(dir, "wait 1\n# comment\nwait for-ever\ndump store\n",
                         "--data " + shellQuoted(data));
    EXPECT_EQ(bad.status, 2) << bad.err;
    EXPECT_NE(bad.err.find("line 3: \"for-ever\" is not a number"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "") << "nothing ran";
    EXPECT_FALSE(std::filesystem::exists(data / "settings.sqlite")) << "the game did not start";

    auto unknown = runScript(dir, "wait 1\nhost AppActivity.NoSuchCallback\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("line 2: the game has no native callback"), std::string::npos)
        << unknown.err;

    auto wrongType = runScript(dir, "host AppActivity.BannerShow tall\n");
    EXPECT_EQ(wrongType.status, 2);
    EXPECT_NE(wrongType.err.find("line 1: argument 1"), std::string::npos) << wrongType.err;

    auto missingFile = runProgram(dir, "script " + shellQuoted((dir.path() / "none.txt").string()));
    EXPECT_EQ(missingFile.status, 2);
    EXPECT_NE(missingFile.err.find("cannot read the script"), std::string::npos);

    auto badOption = runProgram(dir, "script - --frame big");
    EXPECT_EQ(badOption.status, 2);
    EXPECT_NE(badOption.err.find("usage:"), std::string::npos);
}

TEST(Program, AFailedExpectationStopsTheScriptWithItsLine) {
    testing::TemporaryDirectory dir;
    auto result = runScript(dir, "wait 0.1\nexpect present NoSuchLayer\ndump store\n");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("line 2: expected NoSuchLayer to be present"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("== store"), std::string::npos) << "later steps do not run";

    auto setting = runScript(dir, "wait 0.1\nexpect setting no_such_key = 3\n");
    EXPECT_EQ(setting.status, 1);
    EXPECT_NE(setting.err.find("line 2: setting \"no_such_key\" is not stored"), std::string::npos)
        << setting.err;
}

// Pictures the tests take are kept in the build tree for people to look at.
std::filesystem::path artefact(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return dir / name;
}

// The game says so when the map is not part of the build; the loading scene then stays.
bool buildHasNoMap(const Outcome& outcome) {
    return outcome.err.find("no map scene is registered") != std::string::npos;
}

TEST(Program, AFirstLaunchWaitsThroughLoadingAndReachesTheMap) {
    testing::TemporaryDirectory dir;
    std::filesystem::path shot = artefact("loading.png");
    auto result = runScript(dir,
                            "expect present LoadingScene bg progressbarbg progressbar\n"
                            "wait 3\n"
                            "screenshot \"" +
                                shot.string() +
                                "\"\n"
                                "expect present LoadingScene\n"
                                "dump host\n"
                                "dump sounds\n"
                                "wait 1\n"
                                "dump host\n"
                                "dump tree\n",
                            "--frame 540x960 --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;

    auto picture = readPng(shot);
    ASSERT_TRUE(picture) << "no screenshot";
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    EXPECT_GT(picture->distinctColours(), 3) << "the loading scene is drawn, not a blank frame";
    EXPECT_NE(result.out.find("preload music sound/background.mp3"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("preload effect sound/misspoker.mp3"), std::string::npos);

    std::size_t firstDump = result.out.find("== host");
    std::size_t secondDump = result.out.find("== host", firstDump + 1);
    ASSERT_NE(secondDump, std::string::npos) << result.out;
    std::string before = result.out.substr(firstDump, secondDump - firstDump);
    EXPECT_EQ(before.find("_showfullScreenAdv"), std::string::npos)
        << "no advertisement before 3.5 s: " << before;
    if (buildHasNoMap(result)) {
        GTEST_SKIP() << "this build has no map scene yet";
    }
    // The start-up advertisement after 3.5 s, closed by the host the frame after, then the map.
    std::string after = result.out.substr(secondDump);
    std::size_t asked = after.find("call AdvertisementFactory._showfullScreenAdv()");
    std::size_t closed = after.find("callback AdvertisementFactory.EnterAdvShowCompelete(\"\")");
    ASSERT_NE(asked, std::string::npos) << after;
    ASSERT_NE(closed, std::string::npos) << after;
    EXPECT_LT(asked, closed);
    std::string tree = after.substr(after.find("== tree"));
    EXPECT_NE(tree.find("\"SectionScene\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("\"LoadingScene\""), std::string::npos) << tree;
}

// The loading bar's percentage in a tree dump.
double loadingPercent(const std::string& dump) {
    std::size_t bar = dump.find("\"progressbar\"");
    std::size_t at = dump.find(" percent ", bar);
    if (bar == std::string::npos || at == std::string::npos) {
        return -1;
    }
    return std::stod(dump.substr(at + 9));
}

TEST(Program, InScriptModeTheScriptClosesTheStartUpAdvertisement) {
    testing::TemporaryDirectory dir;
    auto result = runScript(dir,
                            "wait 5\n"
                            "expect present LoadingScene\n"
                            "dump host\n"
                            "host AdvertisementFactory.EnterAdvShowCompelete \"\"\n"
                            "wait 0.1\n"
                            "dump host\n"
                            "dump tree\n",
                            "--host script");
    ASSERT_EQ(result.status, 0) << result.err;
    if (buildHasNoMap(result)) {
        GTEST_SKIP() << "this build has no map scene yet";
    }
    std::size_t second = result.out.find("== host", result.out.find("== host") + 1);
    std::string waiting = result.out.substr(0, second);
    EXPECT_NE(waiting.find("call AdvertisementFactory._showfullScreenAdv()"), std::string::npos)
        << waiting;
    EXPECT_EQ(waiting.find("callback"), std::string::npos) << "the host left it to the script";
    std::string after = result.out.substr(second);
    EXPECT_NE(after.find("callback AdvertisementFactory.EnterAdvShowCompelete(\"\")"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("\"SectionScene\""), std::string::npos) << after;
}

TEST(Program, LevelOptionOpensTheLevelOnceLoadingIsOverAndItsCardsHearTaps) {
    testing::TemporaryDirectory dir;
    std::filesystem::path shot = artefact("level1.png");
    auto result = runScript(dir,
                            "wait 3\n"
                            "expect present LoadingScene\n"
                            "wait 6\n"
                            "expect missing LoadingScene\n"
                            "expect text GameScene levelnum = 1\n"
                            "screenshot \"" +
                                shot.string() + "\"\n",
                            "--level 1 --start-time 1700000000 --seed 5");
    ASSERT_EQ(result.status, 0) << result.err;
    auto picture = readPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1080);
    EXPECT_EQ(picture->height, 1920);
    EXPECT_GT(picture->distinctColours(), 10) << "a dealt level";

    // A tap reaches a card through the real touch dispatch: the card answers with its sound
    // (collected when it fits the waste card, refused when not).
    auto tapped = runScript(dir,
                            "wait 9\ndump sounds\ntap GameScene pokerArea #7\nwait 0.5\n"
                            "dump sounds\n",
                            "--level 1 --start-time 1700000000");
    ASSERT_EQ(tapped.status, 0) << tapped.err;
    std::string afterTap = tapped.out.substr(tapped.out.rfind("== sounds"));
    EXPECT_TRUE(afterTap.find("sound/collectpoker.mp3") != std::string::npos ||
                afterTap.find("sound/errorpoker.mp3") != std::string::npos)
        << afterTap;

    std::filesystem::path nested = dir.path() / "shots" / "level" / "first.png";
    auto missing = runScript(
        dir, "wait 6\nexpect present SectionScene\nscreenshot \"" + nested.string() + "\"\n",
        "--level 19999");
    EXPECT_TRUE(readPng(nested)) << "a screenshot makes its folders";
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.err.find("level 19999 not opened: there is no level 19999"),
              std::string::npos)
        << missing.err;
}

TEST(Program, AHostStepDeliversACallbackIntoTheGame) {
    testing::TemporaryDirectory dir;
    // A watched video during card play pays 10 x stars (none yet) + 2000 gold; the script
    // plays the host, which reports the video the game asked for.
    auto result = runScript(dir,
                            "wait 10\n"
                            "expect text GameScene goldback num = 15000\n"
                            "host AdvertisementFactory.RewardedVideoAdvLoaded\n"
                            "wait 0.5\n"
                            "tap GameScene btn_video\n"
                            "host AdvertisementFactory.RewardedVideoComplete\n"
                            "wait 3\n"
                            "expect setting Coin_Save = 17000\n"
                            "expect text GameScene goldback num = 17000\n"
                            "dump host\n",
                            "--level 1 --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("callback AdvertisementFactory.RewardedVideoComplete()"),
              std::string::npos)
        << result.out;
}

TEST(Program, TheBackgroundStopsTheGame) {
    testing::TemporaryDirectory dir;
    auto result = runScript(dir, "wait 1\nbackground\nwait 10\nforeground\nwait 1\n"
                                 "dump tree LoadingScene\n");
    ASSERT_EQ(result.status, 0) << result.err;
    // 2 s of loading in front: the bar follows the time share, 2 / 3.5 of the way.
    EXPECT_NEAR(loadingPercent(result.out), 2 * 100 / 3.5, 1.0) << result.out;
    EXPECT_EQ(result.out.find("_showfullScreenAdv"), std::string::npos);

    auto awake = runScript(dir, "wait 2\ndump tree LoadingScene\n");
    ASSERT_EQ(awake.status, 0) << awake.err;
    EXPECT_NEAR(loadingPercent(awake.out), 2 * 100 / 3.5, 1.0) << awake.out;
}

TEST(Program, WhatARunStoresIsOnDiskWhenItEnds) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    auto result = runScript(dir, "wait 0.5\ndump store\nrestart\nwait 0.5\ndump store\n",
                            "--data " + shellQuoted(data) + " --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t firstDump = result.out.find("== store\n");
    std::size_t secondDump = result.out.find("== store\n", firstDump + 1);
    ASSERT_NE(secondDump, std::string::npos) << result.out;
    std::string before = result.out.substr(firstDump + 9, secondDump - firstDump - 9);
    std::string after = result.out.substr(secondDump + 9);
    EXPECT_NE(before.find("LoginSystemTime string "), std::string::npos)
        << "a first launch notes its day: " << before;
    EXPECT_EQ(before, after) << "the same day's second launch finds what the first stored";

    // The store file, read by this process after the program ended, holds the same.
    engine::Settings store;
    ASSERT_TRUE(store.open(data / "settings.sqlite")) << store.lastError();
    std::string onDisk;
    for (const auto& entry : store.entries()) {
        onDisk += entry.key + " " + engine::settingsTypeName(entry.type) + " " + entry.value + "\n";
    }
    EXPECT_EQ(onDisk, after);
}

TEST(Program, ADamagedStoreIsKeptAsideAndTheGameStartsOnANewOne) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    const std::string damage(5000, 'g');
    std::ofstream(data / "settings.sqlite") << damage;

    auto result = runScript(dir, "wait 0.5\nexpect present LoadingScene\n",
                            "--data " + shellQuoted(data) + " --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    std::filesystem::path aside;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0) {
            aside = entry.path();
        }
    }
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept beside the new store";
    EXPECT_EQ(readFile(aside), damage);
    EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(aside.string()), std::string::npos)
        << "the log says where the file went: " << result.err;
}

TEST(Program, PlayShowsTheGameInAWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::path shot = artefact("window.png");
    auto result = runProgram(dir,
                             "play --level 1 --data " + shellQuoted(data) +
                                 " --close-after 10 --last-picture " + shellQuoted(shot),
                             {}, "xvfb-run -a -s '-screen 0 1280x1024x24' ");
    ASSERT_EQ(result.status, 0) << result.err;
    auto picture = readPng(shot);
    ASSERT_TRUE(picture) << "no picture from the window";
    EXPECT_LT(picture->width, 1080) << "the phone frame is scaled to fit the screen";
    EXPECT_NEAR(double(picture->width) / picture->height, 1080.0 / 1920.0, 0.01);
    EXPECT_GT(picture->distinctColours(), 10);
    EXPECT_NE(result.err.find("call AdvertisementFactory.isRewardAdvLoad()"), std::string::npos)
        << "past the loading scene, the level sets up its video button: " << result.err;
    EXPECT_FALSE(std::filesystem::exists(data / "settings.sqlite-wal"))
        << "the store was closed, not left open";
    engine::Settings store;
    ASSERT_TRUE(store.open(data / "settings.sqlite"))
        << "closing the window leaves the store on disk: " << store.lastError();
    EXPECT_TRUE(store.contains("LoginSystemTime")) << "what the game stored is there";
}

} // namespace
} // namespace desktop
