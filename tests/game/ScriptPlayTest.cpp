#include "tests/support/SceneSetups.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct ScriptRun {
    int status = -1;
    std::string errorTail; // the last lines the program wrote to standard error
};

// Runs the desktop program on a script file with fresh data and a fixed clock.
ScriptRun runScript(const std::filesystem::path& program, const std::filesystem::path& script,
                    const std::string& options) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("velloran-script-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = "SDL_AUDIODRIVER=dummy '" + program.string() + "' script '" +
                                script.string() + "' " + options + " --start-time 1700000000 >'" +
                                (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                                "'";
    ScriptRun run;
    run.status = std::system(command.c_str());
    std::ifstream errors(dir / "err.txt");
    std::stringstream text;
    text << errors.rdbuf();
    run.errorTail = text.str();
    run.errorTail =
        run.errorTail.substr(run.errorTail.size() > 2000 ? run.errorTail.size() - 2000 : 0);
    std::filesystem::remove_all(dir);
    return run;
}

std::filesystem::path desktopProgram() {
    return std::filesystem::path(VELLORAN_BINARY_DIR) / "desktop" / "velloran";
}

} // namespace

// A new player's first launch, scripted in tests/scripts: the map's day dialogs, level 1's
// start dialog, the collect tutorial, the hidden task panel, a coin label, the back key over
// the game and over the pause dialog, the win, and the back key from the win dialog to the
// map.
TEST(ScriptPlayTest, AFirstLaunchPlaysTheTutorialOfLevelOneToItsWinAndGoesBackToTheMap) {
    if (!std::filesystem::exists(desktopProgram())) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    const std::filesystem::path script =
        std::filesystem::path(VELLORAN_TEST_FIXTURES).parent_path() / "scripts" /
        "first-launch-level1.script";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const ScriptRun run = runScript(desktopProgram(), script, "");
    EXPECT_EQ(run.status, 0) << run.errorTail;
}

// Level 1 played by the script driver of the desktop program, as a person would script it:
// its layout has fixed cards and the start card 6, so one run of collects clears it
// whatever the stock holds. Taps go by tag (a card's tag is its face) or, for the first of
// two kings, at its place on the 1080 x 1920 frame. On fresh data the collect tutorial
// holds the first 7 up on its overlay.
TEST(ScriptPlayTest, LevelOneIsClearedByTapsThroughTheScriptDriver) {
    const std::filesystem::path program = desktopProgram();
    if (!std::filesystem::exists(program)) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("velloran-script-play-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    std::string script = "wait 10\n"
                         "expect text GameScene goldback num = 15000\n";
    script += testing_support::levelOneWinningCollects();
    // Twelve collects in a row pay 1 + 2 + ... + 12 gold, and the eleven stock cards left at
    // the win 13 times their place from the top: 13 × (1 + 2 + ... + 11). The win dialog
    // comes with the layout cleared; it adds the pass gold 100 and, for three stars (a final
    // score of 11350 + 22500), 300 star gold.
    script +=
        "wait 1\n"
        "expect missing GameScene pokerArea #13\n"
        "expect missing GameScene pokerArea #1\n"
        "expect present WinDialog\n"
        "expect setting Coin_Save = 16336\n"
        "wait 5\n"
        "expect text GameScene goldback num = 16336\n"
        "expect text WinDialog num4 = " +
        std::to_string(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 * 66 + 100 + 300) +
        "\n";
    std::ofstream(dir / "level1.script") << script;
    const ScriptRun run = runScript(program, dir / "level1.script", "--level 1");
    EXPECT_EQ(run.status, 0) << run.errorTail;
    std::filesystem::remove_all(dir);
}
