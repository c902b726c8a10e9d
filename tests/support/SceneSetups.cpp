#include "tests/support/SceneSetups.h"

namespace testing_support {

namespace {

// From the first start to the idle map: the day's sign-in closed, the wheel spun and gone.
const std::string kToTheMap = "wait 9\n"
                              "tap SignInDialog btn_close\n"
                              "wait 1.5\n"
                              "tap DailyDialog btn_spin\n"
                              "wait 8\n"
                              "expect missing DailyDialog\n";
// Level 1's button on the map, at its place on the 1080 x 1920 frame.
const std::string kToTheStartDialog = kToTheMap + "touch 539 1754\nwait 1.5\n";
// Level 1 after its deal, its collect tutorial done by collecting the card it holds up.
const std::string kToIdlePlay =
    kToTheStartDialog + "tap StartDialog btn_play\nwait 9\ntap GameScene layerGuide #7\nwait 1.5\n";

// Level 1 cleared by its run of collects, then the win dialog
// until its first card bursts are in the air.
std::string winScript() {
    return "wait 10\n" + levelOneWinningCollects() + "wait 3.5\nexpect present WinDialog\n";
}

// Level 3's thirteen stock cards drawn (its stock place on the frame), then the end button.
std::string failScript() {
    std::string script = "wait 12\n";
    for (int card = 0; card < 13; ++card) {
        script += "touch 494 1411\nwait 0.4\n";
    }
    return script + "wait 1\ntap GameScene endgame\nwait 2.5\nexpect present FailDialog\n";
}

} // namespace

std::string levelOneWinningCollects() {
    std::string script;
    for (const char* step :
         {"tap GameScene layerGuide #7", "tap GameScene pokerArea #8", "tap GameScene pokerArea #9",
          "tap GameScene pokerArea #10", "tap GameScene pokerArea #11",
          "tap GameScene pokerArea #12", "touch 232.5 739.5", "tap GameScene pokerArea #1",
          "tap GameScene pokerArea #13", "tap GameScene pokerArea #1", "tap GameScene pokerArea #2",
          "tap GameScene pokerArea #3"}) {
        script += std::string(step) + "\nwait 1\n";
    }
    return script;
}

const std::vector<SceneSetup>& sceneSetups() {
    static const std::vector<SceneSetup> setups = {
        {"loading", std::nullopt, "wait 0.5\nexpect present LoadingScene\n"},
        {"sign-in dialog", std::nullopt, "wait 9\nexpect present SignInDialog\n"},
        {"wheel dialog", std::nullopt,
         "wait 9\ntap SignInDialog btn_close\nwait 1.5\nexpect present DailyDialog\n"},
        {"map", std::nullopt, kToTheMap + "wait 1\n"},
        {"task dialog", std::nullopt,
         kToTheMap + "tap SectionScene btn_task\nwait 1.5\nexpect present TaskDialog\n"},
        {"rank dialog", std::nullopt,
         kToTheMap + "tap SectionScene btn_rank\nwait 1.5\nexpect present RankDialog\n"},
        {"bonus dialog", std::nullopt,
         kToTheMap + "tap SectionScene btn_bonus\nwait 1.5\nexpect present BonusDialog\n"},
        {"start dialog", std::nullopt, kToTheStartDialog + "expect present StartDialog\n"},
        {"card play in the deal", std::nullopt,
         kToTheStartDialog + "tap StartDialog btn_play\nwait 1.2\nexpect present GameScene\n"},
        {"card play idle", std::nullopt, kToIdlePlay + "expect present GameScene\n"},
        {"pause dialog", std::nullopt,
         kToIdlePlay + "touch 996 72\nwait 1.5\nexpect present PauseDialog\n"},
        {"fail dialog", 3, failScript()},
        {"win dialog with fireworks", 1, winScript()},
    };
    return setups;
}

} // namespace testing_support
