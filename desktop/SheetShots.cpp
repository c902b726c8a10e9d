/*
 * Builds the list of shots for the contact sheet. Each entry has a name, a function that writes
 * progress into the shared data objects and settings, and a function that drives a SheetStage to
 * the moment worth a picture, returning false when a step on the way fails. The helpers at the top
 * prepare data, add a dialog to the scene or bring a level into play. Making the list runs none of
 * these functions, so it touches no progress. Shots that need a quiet map must prepare it
 * themselves with dailyRewardsDone.
 */
#include "desktop/SheetShots.h"

#include "app/SceneFactory.h"
#include "desktop/ContactSheet.h"
#include "dialogs/BonusDialog.h"
#include "dialogs/ChallengeEnd.h"
#include "dialogs/ChallengeStart.h"
#include "dialogs/ChallengeWin.h"
#include "dialogs/DailyDialog.h"
#include "dialogs/FailDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/RankDialog.h"
#include "dialogs/SignInDialog.h"
#include "dialogs/StartDialog.h"
#include "dialogs/TaskDialog.h"
#include "dialogs/WinDialog.h"
#include "dialogs/WinDialogChallenge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "game/GameScene.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

namespace desktop {

namespace {

// The stars of the won levels in the progress shots: a mix of one, two and three.
constexpr int kStarPattern[] = {3, 2, 3, 1, 3, 2, 2, 3, 1, 3, 3, 2};

// Today's sign-in is taken and the wheel spun, so the map opens neither by itself.
void dailyRewardsDone() {
    // The sign-in and daily-spin shots leave this helper out on purpose: they need what it turns
    // off.
    UserData::getInstance()->setSignReward(false);
    UserData::getInstance()->setFirstLoginToday(false);
}

// Levels first to last won with stars from the pattern, and `current` chosen on the map.
void wonUpTo(int last, int current) {
    // wonUpTo(11, 12) records wins for levels 1 to 11 and chooses 12, which stays without a win.
    // With `last` below 1 no win is recorded and only the choice is made.
    UserLevelData* levels = UserLevelData::getInstance();
    for (int level = 1; level <= last; ++level) {
        // The pattern holds 12 entries and starts over after them: levels 1 and 13 both use index
        // 0 and get 3 stars. Levels must start at 1, because level - 1 is turned unsigned for the
        // remainder and would wrap below zero.
        const int stars = kStarPattern[(level - 1) % std::size(kStarPattern)];
        // The score follows the stars: 4500 for one, 5000 for two, 5500 for three.
        levels->recordWin(level, 4000 + 500 * stars, stars);
    }
    levels->setCurSection(current);
}

// The tutorials of the first levels are done, so card play shows the table alone.
void tutorialsDone() {
    // Here false is the value that stands for done. The keys are written straight to the settings,
    // so they must match the ones the game reads, letter for letter.
    for (const char* key : {"guidecollect", "guideundo", "guidewild", "guidetask"}) {
        engine::Settings::instance().setBool(key, false);
    }
}

// Checks the dialog and the scene in one place, so callers can pass the result of create() without
// a test of their own. `what` begins the failure message and should read well before "was not
// made".
bool addToScene(SheetStage& stage, engine::Node* dialog, const char* what) {
    if (dialog == nullptr || stage.scene() == nullptr) {
        return stage.fail(std::string(what) + " was not made");
    }
    stage.scene()->addChild(dialog);
    return true;
}

// Card play of a level, once the cards are dealt.
bool playLevel(SheetStage& stage, int level) {
    // The level is made directly and not chosen on the map, so it needs no earlier wins. Shots
    // that lay a dialog over card play call this first and ask for the scene only after the wait
    // below.
    engine::Scene* scene = SceneFactory::createLevel(level);
    if (scene == nullptr) {
        return stage.fail("level " + std::to_string(level) + " was not made");
    }
    engine::Director::instance().replaceScene(scene);
    stage.wait(4.0);
    return true;
}

// A challenge of two goals, played once its goals dialog has opened at the end of the deal.
constexpr int kChallenge = 10012;

// The challenge's card play with its goals taken from the goals dialog; nullptr (with a
// message) when a step fails.
GameScene* playChallenge(SheetStage& stage) {
    // The order matters: the goals dialog opens during playLevel's wait, and the tap on its button
    // closes it. If the level was not made, the tap is not tried.
    if (!playLevel(stage, kChallenge) || !stage.tap({"ChallengeStrak", "okbtn"})) {
        return nullptr;
    }
    stage.wait(1.0);
    // The cast gives nullptr both for a missing child and for a child of another type, so one test
    // covers both.
    auto* game = dynamic_cast<GameScene*>(stage.scene()->childByName("GameScene"));
    if (game == nullptr) {
        // The message is given here, so callers only need to return false on nullptr.
        stage.fail("the challenge's card play was not made");
    }
    return game;
}

// Appends the five challenge shots. All share one preparation with the tutorials done, as four of
// them go through card play.
void challengeShots(std::vector<SheetShot>& shots) {
    const auto ready = [] {
        dailyRewardsDone();
        tutorialsDone();
    };
    // Shown over the scene that is already running; the challenge itself is not played.
    shots.push_back({"challenge-start", ready, [](SheetStage& stage) {
                         if (!addToScene(stage, ChallengeStart::create(kChallenge, 0.2f),
                                         "the challenge start dialog")) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // Uses playLevel and not playChallenge, because playChallenge would tap the goals dialog away
    // and that dialog is the picture.
    shots.push_back({"challenge-goals", ready, [](SheetStage& stage) {
                         if (!playLevel(stage, kChallenge)) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // The goal rows are taken from the challenge in play, so the dialog lists the goals of this
    // very level. The game pointer is needed for that, which is why playChallenge returns it.
    shots.push_back(
        {"challenge-win", ready, [](SheetStage& stage) {
             GameScene* game = playChallenge(stage);
             if (game == nullptr ||
                 !addToScene(stage,
                             ChallengeWin::create(0.0f, kChallenge, true,
                                                  Challenge::goalRows(game->challenges())),
                             "the challenge win dialog")) {
                 return false;
             }
             stage.wait(1.5);
             return true;
         }});
    // Only the success of playChallenge matters here. The figures for the dialog are given
    // directly and do not come from the cards played.
    shots.push_back({"challenge-rewards", ready, [](SheetStage& stage) {
                         if (playChallenge(stage) == nullptr ||
                             !addToScene(stage,
                                         WinDialogChallenge::create(kChallenge, 8200, 0, 240, 0),
                                         "the challenge reward dialog")) {
                             return false;
                         }
                         stage.wait(3.0);
                         return true;
                     }});
    // Built like challenge-win, with the same goal rows but another dialog and false in place of
    // true.
    shots.push_back(
        {"challenge-end", ready, [](SheetStage& stage) {
             GameScene* game = playChallenge(stage);
             if (game == nullptr ||
                 !addToScene(stage,
                             ChallengeEnd::create(0.0f, kChallenge, false,
                                                  Challenge::goalRows(game->challenges())),
                             "the challenge end dialog")) {
                 return false;
             }
             stage.wait(1.5);
             return true;
         }});
}

std::vector<SheetShot> makeShots() {
    std::vector<SheetShot> shots;
    // Nothing is prepared, and this is the one shot that gives the fourth value; the others leave
    // it at its default.
    shots.push_back({"loading",
                     {},
                     [](SheetStage& stage) {
                         stage.wait(1.5);
                         return true;
                     },
                     false});
    // With the daily rewards out of the way, waiting is enough: no dialog comes up over the map.
    shots.push_back({"map", dailyRewardsDone, [](SheetStage& stage) {
                         stage.wait(1.0);
                         return true;
                     }});
    // Eleven levels with mixed stars are won and level 12 is the current one.
    shots.push_back({"map-progress",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(11, 12);
                     },
                     [](SheetStage& stage) {
                         stage.wait(1.5);
                         return true;
                     }});
    // The current level scrolled out of view below: the arrow back to it shows.
    shots.push_back({"map-scrolled",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(11, 12);
                     },
                     [](SheetStage& stage) {
                         stage.wait(1.0);
                         // Far enough that the current level's chapter leaves the list.
                         for (int i = 0; i < 4; ++i) {
                             // Each drag covers 900 in y at an unchanged x, so four of them move
                             // the finger 3600 in all. Fewer or shorter drags could leave the
                             // current level's chapter in the list, and then the arrow would not
                             // show.
                             stage.drag({360, 200}, {360, 1100}, 0.3);
                             stage.wait(0.5);
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // The join of the first two chapters, with a cleared and an open challenge.
    shots.push_back({"map-chapters",
                     [] {
                         dailyRewardsDone();
                         // Puts the current level at 25, with 1 to 24 won, which brings the join
                         // of the chapters into view.
                         wonUpTo(24, 25);
                         // A challenge win is recorded in the same way as a level's. It is the
                         // only one stored here, so the other challenge stays open.
                         UserLevelData::getInstance()->recordWin(10001, 9000, 3);
                     },
                     [](SheetStage& stage) {
                         stage.wait(1.5);
                         return true;
                     }});
    // No preparation, so that today's sign-in is still due and its dialog opens by itself.
    shots.push_back({"sign-in", {}, [](SheetStage& stage) {
                         stage.wait(1.0);
                         return true;
                     }});
    // Also left unprepared. The sign-in dialog has to be open before it can be closed, and the
    // wheel is expected to follow without being added here.
    shots.push_back({"daily-spin", {}, [](SheetStage& stage) {
                         stage.wait(1.0);
                         if (!stage.tap({"SignInDialog", "btn_close"})) {
                             return false;
                         }
                         stage.wait(1.2);
                         return true;
                     }});
    // The dialog is added by hand, so the picture does not depend on when the game would offer the
    // bonus.
    shots.push_back({"hourly-bonus",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(11, 12);
                     },
                     [](SheetStage& stage) {
                         if (!addToScene(stage, BonusDialog::create(), "the bonus dialog")) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // A mix of states for the list: some counts under way, one purchase made and one reward
    // already taken.
    shots.push_back({"tasks",
                     [] {
                         dailyRewardsDone();
                         TaskData* tasks = TaskData::getInstance();
                         tasks->setCompleteTimes(2);
                         tasks->setThreeStarsTimes(1);
                         tasks->setBuyPoker(true);
                         tasks->setRewardedTask(4, true);
                     },
                     [](SheetStage& stage) {
                         // Opened through the map's own button and not by addToScene, so the path
                         // must match the names in the scene; a wrong name makes the tap fail and
                         // ends the shot.
                         if (!stage.tap({"SectionScene", "menupanel", "btn_task"})) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // The first opening of the dialog, with no wins recorded; the next shot goes on to the second
    // opening.
    shots.push_back({"rank-connect", dailyRewardsDone, [](SheetStage& stage) {
                         if (!stage.tap({"SectionScene", "menupanel", "btn_rank"})) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // The host's answers fill the cache while the first dialog is open; the second shows it.
    shots.push_back({"rank",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(11, 12);
                     },
                     [](SheetStage& stage) {
                         // Each tap is checked, because the later ones make sense only if the
                         // earlier ones worked: open, close, open again. The waits between them
                         // leave time for the answers to arrive and for the first dialog to go.
                         if (!stage.tap({"SectionScene", "menupanel", "btn_rank"})) {
                             return false;
                         }
                         stage.wait(1.0);
                         if (!stage.tap({"RankDialog", "btn_close"})) {
                             return false;
                         }
                         stage.wait(1.0);
                         if (!stage.tap({"SectionScene", "menupanel", "btn_rank"})) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // Level 5 is both won and current, so the dialog is for a level that already has a result: 3
    // stars, from index 4 of the pattern.
    shots.push_back({"start",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(5, 5);
                     },
                     [](SheetStage& stage) {
                         if (!addToScene(stage, StartDialog::create(5, 0.2f), "the start dialog")) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    // Here level 6 is current and not yet won, and the player has nothing to pay with.
    shots.push_back({"start-no-gold",
                     [] {
                         dailyRewardsDone();
                         wonUpTo(5, 6);
                         // Spends exactly what getGold reports: a balance of 500 is used up by
                         // 500. Reading the amount first keeps the shot independent of how much a
                         // new player starts with.
                         Coin::useGold(static_cast<std::uint32_t>(Coin::getGold()));
                     },
                     [](SheetStage& stage) {
                         if (!addToScene(stage, StartDialog::create(6, 0.2f), "the start dialog")) {
                             return false;
                         }
                         stage.wait(1.0);
                         // The tap comes after the dialog has had time to open. The picture is of
                         // what pressing play does without gold.
                         if (!stage.tap({"StartDialog", "btn_play"})) {
                             return false;
                         }
                         stage.wait(0.5);
                         return true;
                     }});
    // The tutorials are left pending here on purpose, unlike in the other card play shots.
    shots.push_back(
        {"game-level-1", dailyRewardsDone, [](SheetStage& stage) { return playLevel(stage, 1); }});
    // Level 30 is given to playLevel by number; the 29 wins only make the stored progress agree
    // with it.
    shots.push_back({"game",
                     [] {
                         dailyRewardsDone();
                         tutorialsDone();
                         wonUpTo(29, 30);
                     },
                     [](SheetStage& stage) { return playLevel(stage, 30); }});
    // The order inside the condition matters in this shot and the next two: the dialog is created
    // only after the level is in play, because || stops at the first failure.
    shots.push_back({"pause",
                     [] {
                         dailyRewardsDone();
                         tutorialsDone();
                     },
                     [](SheetStage& stage) {
                         if (!playLevel(stage, 8) ||
                             !addToScene(stage, PauseDialog::create(8), "the pause dialog")) {
                             return false;
                         }
                         stage.wait(1.0);
                         return true;
                     }});
    shots.push_back(
        {"win",
         [] {
             dailyRewardsDone();
             tutorialsDone();
         },
         [](SheetStage& stage) {
             // The level is not really won. Score, stars and the other figures are passed straight
             // to the dialog, so the picture does not depend on how the cards fall.
             if (!playLevel(stage, 8) ||
                 !addToScene(stage, WinDialog::create(8, 9500, 3, 345, 0.0f), "the win dialog")) {
                 return false;
             }
             // The celebration's title has just come round again.
             stage.wait(3.6);
             return true;
         }});
    shots.push_back({"fail",
                     [] {
                         dailyRewardsDone();
                         tutorialsDone();
                     },
                     [](SheetStage& stage) {
                         // As in the win shot, the dialog is laid over a fresh deal and gets its
                         // figures from here. A change to the title's animation calls for a new
                         // wait below.
                         if (!playLevel(stage, 8) ||
                             !addToScene(stage, FailDialog::create(8, 120, 0), "the fail dialog")) {
                             return false;
                         }
                         // The title has just come round again.
                         stage.wait(3.5);
                         return true;
                     }});
    // Added last, so the challenge pictures stand together at the end of the list.
    challengeShots(shots);
    return shots;
}

} // namespace

// The list is built on the first call and kept until the program ends, so callers may hold on to
// the reference. Later calls return the same list, and its entries cannot be changed through it.
const std::vector<SheetShot>& sheetShots() {
    static const std::vector<SheetShot> shots = makeShots();
    return shots;
}

} // namespace desktop
