// Runs the built `velloran` program as a person or a CI job would.

#include "DesktopTestSupport.h"
#include "engine/storage/Settings.h"
#include "tests/support/PngPixels.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace desktop {
namespace {

using testing::Outcome;
using testing::readFile;
using testing::runProgram;
using testing::runScript;
using testing::shellQuoted;

// A decoded screenshot with four bytes to a pixel, used to tell a drawn scene from a blank frame.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Looks at one pixel in 97 and counts the different colours among them, so the result is a
    // lower bound: a colour on a few pixels can be missed. A 540x960 picture has 518400 pixels and
    // gives 5345 samples. As 97 is prime and does not divide 540 or 1080, the samples shift
    // sideways from row to row instead of staying in the same columns.
    [[nodiscard]] long distinctColours() const {
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97) {
            // Red goes in the low byte, then green, then blue, and alpha is left out. Red 255,
            // green 128, blue 0 becomes 0x0080FF.
            std::uint32_t c = rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
        return static_cast<long>(seen.size());
    }
};

std::optional<Picture> readPicture(const std::filesystem::path& file) {
    Picture picture;
    picture.rgba = testing_support::readPng(file, picture.width, picture.height);
    // No pixels means there is no picture to check, so the caller gets nullopt and can stop with
    // an assertion.
    if (picture.rgba.empty()) {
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

    // The callback's name is looked up while the script is read, so the valid wait ahead of it
    // does not change the status.
    auto unknown = runScript(dir, "wait 1\nhost AppActivity.NoSuchCallback\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("line 2: the game has no native callback"), std::string::npos)
        << unknown.err;

    // This callback exists, so the refusal is about its argument: "tall" cannot be turned into the
    // type it takes.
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
    // The dump is there to be skipped. Its "== store" heading would appear in the output if the
    // script went on after the failed line.
    auto result = runScript(dir, "wait 0.1\nexpect present NoSuchLayer\ndump store\n");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("line 2: expected NoSuchLayer to be present"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("== store"), std::string::npos) << "later steps do not run";

    // The loading scene's bar shows; the map is not there yet.
    auto shown = runScript(dir, "expect hidden LoadingScene bg progressbarbg\n");
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("line 1: expected LoadingScene bg progressbarbg to be hidden, but "
                             "it shows"),
              std::string::npos)
        << shown.err;
    // A node that does not exist also fails "shown", and the message is worded for that
    // expectation.
    auto absent = runScript(dir, "expect shown NoSuchLayer\n");
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.err.find("line 1: expected NoSuchLayer to be shown"), std::string::npos)
        << absent.err;
    // The opposite of the first check on the same node. With no wait ahead of it, the step also
    // proves that the loading scene is up when the script begins.
    EXPECT_EQ(runScript(dir, "expect shown LoadingScene bg progressbarbg\n").status, 0);

    // A key that was never stored gets a message of its own instead of being compared as an empty
    // value.
    auto setting = runScript(dir, "wait 0.1\nexpect setting no_such_key = 3\n");
    EXPECT_EQ(setting.status, 1);
    EXPECT_NE(setting.err.find("line 2: setting \"no_such_key\" is not stored"), std::string::npos)
        << setting.err;
}

// Pictures the tests take are kept in the build tree for people to look at.
std::filesystem::path artefact(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // Removes the picture of an earlier run. Otherwise a run that took no screenshot would pass on
    // the old file.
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
    // The two host dumps are taken at 3 s and 4 s, on either side of the advertisement at 3.5 s.
    // The request must therefore be missing from the first and present in the second, and by the
    // tree dump at 4 s the scene must have changed.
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

    auto picture = readPicture(shot);
    ASSERT_TRUE(picture) << "no screenshot";
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    EXPECT_GT(picture->distinctColours(), 3) << "the loading scene is drawn, not a blank frame";
    EXPECT_NE(result.out.find("preload music sound/background.mp3"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("preload effect sound/misspoker.mp3"), std::string::npos);

    // One assertion covers both headings. If the first is missing, npos + 1 wraps round to 0 and
    // the second search finds nothing either.
    std::size_t firstDump = result.out.find("== host");
    std::size_t secondDump = result.out.find("== host", firstDump + 1);
    ASSERT_NE(secondDump, std::string::npos) << result.out;
    // This slice runs up to the second heading, so it takes in the sounds dump as well as the
    // first host dump.
    std::string before = result.out.substr(firstDump, secondDump - firstDump);
    EXPECT_EQ(before.find("_showfullScreenAdv"), std::string::npos)
        << "no advertisement before 3.5 s: " << before;
    // Placed after the checks on loading, which hold with or without a map, so a build lacking the
    // map still tests that much.
    if (buildHasNoMap(result)) {
        GTEST_SKIP() << "this build has no map scene yet";
    }
    // The start-up advertisement after 3.5 s, closed by the host the frame after, then the map.
    std::string after = result.out.substr(secondDump);
    std::size_t asked = after.find("call AdvertisementFactory._showfullScreenAdv()");
    std::size_t closed = after.find("callback AdvertisementFactory.EnterAdvShowCompelete(\"\")");
    ASSERT_NE(asked, std::string::npos) << after;
    ASSERT_NE(closed, std::string::npos) << after;
    // Both positions were asserted first, because npos is the largest value and would make this
    // comparison meaningless.
    EXPECT_LT(asked, closed);
    std::string tree = after.substr(after.find("== tree"));
    // The quotes are part of the dump's text and make the match cover the whole name, not a part
    // of a longer one.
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
    // The 9 is the length of " percent " with both its spaces. stod stops at the first character
    // that cannot belong to the number, so the rest of the dump does no harm.
    return std::stod(dump.substr(at + 9));
}

TEST(Program, InScriptModeTheScriptClosesTheStartUpAdvertisement) {
    testing::TemporaryDirectory dir;
    // At 5 s the loading scene is still there, although the advertisement was due at 3.5 s and the
    // run above had left the scene by 4 s. With --host script it stays until the script sends the
    // closing callback, and 0.1 s later the map must be up.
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
    // Everything ahead of the second heading belongs to the time before the script's callback, so
    // the request has to be there and a callback must not be.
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
    // At 3 s loading is still on even though a level was asked for; the option does not skip it.
    // The check at 9 s leaves time for the advertisement to be closed and the level to open.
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
    auto picture = readPicture(shot);
    ASSERT_TRUE(picture);
    // No --frame is given, so this is the default size for a script run.
    EXPECT_EQ(picture->width, 1080);
    EXPECT_EQ(picture->height, 1920);
    EXPECT_GT(picture->distinctColours(), 10) << "a dealt level";

    // A tap reaches a card through the real touch dispatch: the card answers with its sound
    // (collected when it fits the waste card, refused when not). On fresh data the collect
    // tutorial holds the 7 up on its overlay.
    auto tapped = runScript(dir,
                            "wait 9\ndump sounds\ntap GameScene layerGuide #7\nwait 0.5\n"
                            "dump sounds\n",
                            "--level 1 --start-time 1700000000");
    ASSERT_EQ(tapped.status, 0) << tapped.err;
    // The script dumps the sounds twice, and rfind picks the dump that follows the tap.
    std::string afterTap = tapped.out.substr(tapped.out.rfind("== sounds"));
    EXPECT_TRUE(afterTap.find("sound/collectpoker.mp3") != std::string::npos ||
                afterTap.find("sound/errorpoker.mp3") != std::string::npos)
        << afterTap;

    // Neither "shots" nor "level" exists yet, so the picture can be written only if the step
    // creates both.
    std::filesystem::path nested = dir.path() / "shots" / "level" / "first.png";
    auto missing = runScript(
        dir, "wait 6\nexpect present SectionScene\nscreenshot \"" + nested.string() + "\"\n",
        "--level 19999");
    EXPECT_TRUE(readPicture(nested)) << "a screenshot makes its folders";
    // 19999 gets past the option parser but there is no such level. The game reports that and
    // stays on the map, and the run still counts as a success.
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.err.find("level 19999 not opened: there is no level 19999"),
              std::string::npos)
        << missing.err;
}

// The amounts follow on from each other. Play begins with 15000 gold, the tutorial card makes it
// 15001, and the video adds 10 x 0 + 2000, giving 17001. The stored setting and the number on
// screen are checked separately, so a reward that reaches one and not the other fails.
TEST(Program, AHostStepDeliversACallbackIntoTheGame) {
    testing::TemporaryDirectory dir;
    // A watched video during card play pays 10 x stars (none yet) + 2000 gold; the script
    // takes the collect tutorial's card (one coin), then plays the host, which reports the video the game
    // asked for.
    auto result = runScript(dir,
                            "wait 10\n"
                            "tap GameScene layerGuide #7\n"
                            "wait 1\n"
                            "expect text GameScene goldback num = 15001\n"
                            "host AdvertisementFactory.RewardedVideoAdvLoaded\n"
                            "wait 0.5\n"
                            "tap GameScene btn_video\n"
                            "host AdvertisementFactory.RewardedVideoComplete\n"
                            "wait 3\n"
                            "expect setting Coin_Save = 17001\n"
                            "expect text GameScene goldback num = 17001\n"
                            "dump host\n",
                            "--level 1 --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("callback AdvertisementFactory.RewardedVideoComplete()"),
              std::string::npos)
        << result.out;
}

TEST(Program, TheBackgroundStopsTheGame) {
    testing::TemporaryDirectory dir;
    // The script waits 12 s in all, but 10 of them pass in the background. If those counted, the
    // 3.5 s of loading would be over long before the dump.
    auto result = runScript(dir, "wait 1\nbackground\nwait 10\nforeground\nwait 1\n"
                                 "dump tree LoadingScene\n");
    ASSERT_EQ(result.status, 0) << result.err;
    // 2 s of loading in front: the bar follows the time share, 2 / 3.5 of the way.
    EXPECT_NEAR(loadingPercent(result.out), 2 * 100 / 3.5, 1.0) << result.out;
    EXPECT_EQ(result.out.find("_showfullScreenAdv"), std::string::npos);

    // The same 2 s without a break must give the same share, about 57.1 percent, which shows that
    // going to the background and back neither adds to nor takes from the loading time.
    auto awake = runScript(dir, "wait 2\ndump tree LoadingScene\n");
    ASSERT_EQ(awake.status, 0) << awake.err;
    EXPECT_NEAR(loadingPercent(awake.out), 2 * 100 / 3.5, 1.0) << awake.out;
}

TEST(Program, WhatARunStoresIsOnDiskWhenItEnds) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    // The fixed start time keeps both launches on the same day. On a new day the stored
    // LoginSystemTime could differ, and the two dumps would no longer match.
    auto result = runScript(dir, "wait 0.5\ndump store\nrestart\nwait 0.5\ndump store\n",
                            "--data " + shellQuoted(data) + " --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t firstDump = result.out.find("== store\n");
    std::size_t secondDump = result.out.find("== store\n", firstDump + 1);
    ASSERT_NE(secondDump, std::string::npos) << result.out;
    // The 9 is the length of "== store\n", so both slices begin with the first entry. The second
    // one runs to the end of the output, which means the store dump has to stay the last step.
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
        // Rebuilds the dump's own line format of key, type and value. The comparison below is
        // exact, so the entries must also come in the order the dump prints them.
        onDisk += entry.key + " " + engine::settingsTypeName(entry.type) + " " + entry.value + "\n";
    }
    EXPECT_EQ(onDisk, after);
}

TEST(Program, TheScriptFileMayFollowTheOptions) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::path script = dir.path() / "run.txt";
    // The unnamed stream is destroyed at the end of this statement, so the file is written out and
    // closed before the program reads it.
    std::ofstream(script) << "wait 0.5\nexpect present LoadingScene\n";
    auto result = runProgram(dir, "script --data " + shellQuoted(data) +
                                      " --start-time 1700000000 " + shellQuoted(script));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(data / "settings.sqlite")) << "the data directory given";
}

// Without a display SDL would open its window on a driver that draws nowhere, and the game
// would run unseen until killed.
TEST(Program, PlayWithoutADisplaySaysSoAndEnds) {
    testing::TemporaryDirectory dir;
    // env takes the three variables away from this one command and leaves the test's own
    // environment alone. The close after 20 s puts an end to the run should a window open after
    // all.
    auto result = runProgram(dir, "play --close-after 20 --data " + shellQuoted(dir.path() / "d"),
                             {}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("velloran: no display"), std::string::npos) << result.err;
}

TEST(Program, PlayWithoutAnAudioDeviceSaysSoInOneLine) {
    // The shell returns a nonzero status when it cannot find the command, and the test is then
    // skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The prefix follows the SDL_AUDIODRIVER=dummy that runProgram puts first. When a shell
    // command sets a variable twice the later value wins, so this run does use ALSA.
    testing::TemporaryDirectory dir;
    // ALSA with a device that no machine has.
    auto result =
        runProgram(dir, "play --close-after 2 --data " + shellQuoted(dir.path() / "d"), {},
                   "SDL_AUDIODRIVER=alsa AUDIODEV=velloran-no-such-device "
                   "xvfb-run -a -s '-screen 0 1280x1024x24' ");
    // Having no sound is not an error: the game must run on and end normally.
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.err);
    std::size_t audioLines = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        // rfind with position 0 can match only at the start of the line, so this counts lines that
        // begin with the audio error tag. Exactly one is wanted: none would hide the problem, and
        // several would be noise.
        audioLines += line.rfind("E/audio", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(audioLines, 1u) << result.err;
}

TEST(Program, ADamagedStoreIsKeptAsideAndTheGameStartsOnANewOne) {
    testing::TemporaryDirectory dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    // An SQLite file begins with a fixed header text, so 5000 times the letter g cannot be opened
    // as a database.
    const std::string damage(5000, 'g');
    std::ofstream(data / "settings.sqlite") << damage;

    auto result = runScript(dir, "wait 0.5\nexpect present LoadingScene\n",
                            "--data " + shellQuoted(data) + " --start-time 1700000000");
    ASSERT_EQ(result.status, 0) << result.err;
    std::filesystem::path aside;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        // The name goes on after this prefix with a part the test does not know in advance, so it
        // searches the directory instead of building the path.
        if (entry.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0) {
            aside = entry.path();
        }
    }
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept beside the new store";
    // The old file must be moved as it was, byte for byte, so that nothing in it is lost.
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
    // The window closes after a single frame, so the picture, the stored setting and the orderly
    // closing of the store must all come out of that short run.
    auto result = runProgram(dir,
                             "play --level 1 --data " + shellQuoted(data) +
                                 " --close-after-frames 1 --last-picture " + shellQuoted(shot),
                             {}, "xvfb-run -a -s '-screen 0 1280x1024x24' ");
    ASSERT_EQ(result.status, 0) << result.err;
    auto picture = readPicture(shot);
    ASSERT_TRUE(picture) << "no picture from the window";
    // The virtual screen is 1024 high, and a 9:16 frame that fits it is at most 576 wide.
    EXPECT_LT(picture->width, 1080) << "the phone frame is scaled to fit the screen";
    // The cast keeps this from being an integer division, which would give 0 for a picture taller
    // than it is wide.
    EXPECT_NEAR(double(picture->width) / picture->height, 1080.0 / 1920.0, 0.01);
    EXPECT_GT(picture->distinctColours(), 3) << "the loading scene is drawn, not a blank frame";
    // SQLite deletes its write-ahead log when the last connection closes properly, so a file left
    // here would mean that the store was still open.
    EXPECT_FALSE(std::filesystem::exists(data / "settings.sqlite-wal"))
        << "the store was closed, not left open";
    engine::Settings store;
    ASSERT_TRUE(store.open(data / "settings.sqlite"))
        << "closing the window leaves the store on disk: " << store.lastError();
    EXPECT_TRUE(store.contains("LoginSystemTime")) << "what the game stored is there";
}

} // namespace
} // namespace desktop

namespace desktop {
namespace {

// The window draws through OpenGL by default; asked for the software renderer, or on a
// display without GL (Xvfb without its GLX extension), it draws with the software
// renderer, saying so in one line when GL was wanted. Each run shows the game.
TEST(Program, TheWindowDrawsThroughOpenGlOrFallsBackToTheSoftwareRenderer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // One way to start the window. The server text is added to the X server's arguments,
    // expectedLine may be null when no message is required, and absentLine must not appear in the
    // log.
    struct Case {
        const char* name;
        const char* options;
        const char* server;
        const char* expectedLine;
        const char* absentLine;
    };
    // The second case wants no mention of OpenGL at all, because falling back is news only when
    // OpenGL was wanted. The third takes GLX away from the display and expects the fallback line.
    const std::vector<Case> cases = {
        {"by default", "", "", "drawing through OpenGL ES on", "software renderer"},
        {"asked for software", "--renderer software", "", nullptr, "OpenGL"},
        {"without GL on the display", "", " -extension GLX", "drawing with the software renderer",
         "drawing through OpenGL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so neither the store nor the picture of one run can stand
        // in for the next one's.
        testing::TemporaryDirectory dir;
        std::filesystem::path shot = dir.path() / "window.png";
        // The closing quote comes after c.server, which puts its text inside the -s argument. The
        // third case thus passes "-screen 0 1280x1024x24 -extension GLX" to the X server.
        auto result =
            runProgram(dir,
                       "play --level 1 --data " + shellQuoted(dir.path() / "data") +
                           " --close-after 4 --last-picture " + shellQuoted(shot) + " " + c.options,
                       {}, std::string("xvfb-run -a -s '-screen 0 1280x1024x24") + c.server + "' ");
        ASSERT_EQ(result.status, 0) << result.err;
        // Searching for a null pointer would be undefined behaviour, so the case without a
        // required line is passed over here.
        if (c.expectedLine != nullptr) {
            EXPECT_NE(result.err.find(c.expectedLine), std::string::npos) << result.err;
        }
        EXPECT_EQ(result.err.find(c.absentLine), std::string::npos) << result.err;
        auto picture = readPicture(shot);
        ASSERT_TRUE(picture) << "no picture from the window";
        EXPECT_GT(picture->distinctColours(), 10);
    }
}

} // namespace
} // namespace desktop
