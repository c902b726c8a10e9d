/*
 * Plays touches, keys and host callbacks against a running map and checks what follows from them.
 * A tap on another open level stores it as current, locks the map and its list, moves the marker,
 * opens the start dialog and only then lifts the lock. A win that left nextSection set sends the
 * marker on in the same way once the map is built, after the won stars have dropped in. Progress
 * therefore has to be written before showMap, and the waits in the tests depend on the lengths of
 * the map's animations.
 */
#include "MapFixture.h"
#include "app/AudioUtil.h"
#include "app/BaseDialog.h"
#include "dialogs/StartDialog.h"
#include "engine/animation/Armature.h"
#include "platform/HostCallbacks.h"

namespace {

// The click is the sign that a button took a tap: counting its plays tells an accepted touch from
// one that was blocked or was part of a drag.
constexpr const char* kButtonSound = "sound/btntouch.mp3";

class MapInputTest : public MapTest {
protected:
    // Levels 1 to 9 won, 10 open, the marker on `current`.
    SectionScene* showProgress(int current) {
        winLevels(1, 9, 2);
        levels().setCurSection(current);
        return showMap();
    }
    // Each level button has its own marker child, so moving the marker means hiding one node and
    // showing another. The result is nullptr when there is no button for the level.
    [[nodiscard]] engine::Node* markerOf(int level) const {
        return part(map->sectionButton(level), "identification");
    }
    // The levels of the start dialogs open on the running scene.
    [[nodiscard]] std::vector<int> startDialogs() const {
        std::vector<int> levels;
        // Direct children of the scene are taken in their order and other dialogs are skipped by
        // the cast. Comparing the result with a single level thus also proves that no second start
        // dialog opened.
        for (engine::Node* child : driver->runningScene()->children()) {
            if (auto* dialog = dynamic_cast<StartDialog*>(child)) {
                levels.push_back(dialog->levelId());
            }
        }
        return levels;
    }
};

TEST_F(MapInputTest, TappingTheCurrentLevelOpensItsDialogAtOnceWithoutAMove) {
    showProgress(5);
    engine::Node* marker = markerOf(5);
    // The marker already stands on level 5, so there is nothing to wait for and the dialog is
    // there after the one frame that tap runs.
    tap(*map->sectionButton(5));
    EXPECT_EQ(effectPlays(kButtonSound), 1u);
    EXPECT_EQ(startDialogs(), std::vector<int>{5});
    EXPECT_EQ(levels().getCurSection(), 5);
    EXPECT_EQ(marker->actionByTag(SectionScene::kMoveTag), nullptr);
    EXPECT_FALSE(map->isLocked()) << "no move, so no lock";
}

TEST_F(MapInputTest, TappingAnotherLevelMovesTheMarkerThereThenOpensItsDialog) {
    // The direction decides how the marker travels and which button is raised meanwhile: the one
    // it leaves when going forward, the target when going back. That is the lower level of the two
    // each time: 3, 3 and 2.
    const struct {
        const char* what;
        int from;
        int to;
    } cases[] = {{"forward: the marker jumps across", 3, 8},
                 {"backward: the new marker flies in", 8, 3},
                 {"onto the open level", 2, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture::clear();
        showProgress(c.from);
        // Both markers are fetched before the tap, so the checks after the move look at the same
        // two nodes.
        engine::Node* oldMarker = markerOf(c.from);
        engine::Node* newMarker = markerOf(c.to);
        tap(*map->sectionButton(c.to));
        // The target is stored at the tap, before the marker arrives, so the store runs ahead of
        // the picture during the move.
        EXPECT_EQ(levels().getCurSection(), c.to);
        EXPECT_TRUE(map->isLocked());
        EXPECT_FALSE(map->table()->isTouchEnabled());
        // The button the marker leaves stays on top while the marker jumps away from it;
        // a marker flying in is on top with its target.
        EXPECT_EQ(map->sectionButton(c.to > c.from ? c.from : c.to)->localZOrder(), 10);
        EXPECT_TRUE(startDialogs().empty()) << "the dialog waits for the move";

        // Taps during the move are ignored.
        tap(*map->sectionButton(c.from));
        EXPECT_EQ(levels().getCurSection(), c.to);
        EXPECT_EQ(effectPlays(kButtonSound), 1u);

        // 0.6 s covers the move and the opening of the dialog but not the delay after it; the
        // further 0.2 s below releases the lock.
        driver->advance(0.6f);
        EXPECT_EQ(map->currentMarker(), newMarker);
        EXPECT_TRUE(newMarker->isVisible());
        EXPECT_NE(newMarker->actionByTag(SectionScene::kPulseTag), nullptr);
        EXPECT_FALSE(oldMarker->isVisible());
        // The marker left behind must be hidden, without its pulse and back in the middle of its
        // button, because the same node is shown again when a later move comes to that level.
        EXPECT_EQ(oldMarker->actionByTag(SectionScene::kPulseTag), nullptr);
        EXPECT_EQ(oldMarker->position(), markerOf(c.from)->position());
        EXPECT_FLOAT_EQ(oldMarker->position().x,
                        map->sectionButton(c.from)->contentSize().width / 2);
        // A button at rest has order 1 and the one with the marker 10, which draws the marker over
        // the neighbouring buttons.
        EXPECT_EQ(map->sectionButton(c.from)->localZOrder(), 1);
        EXPECT_EQ(map->sectionButton(c.to)->localZOrder(), 10);
        EXPECT_EQ(startDialogs(), std::vector<int>{c.to});
        EXPECT_TRUE(map->isLocked()) << "until the dialog's delay has passed";
        driver->advance(0.2f);
        EXPECT_FALSE(map->isLocked());
        EXPECT_TRUE(map->table()->isTouchEnabled());
        // The next case again expects exactly one click, so the plays so far are dropped.
        audio->clearCalls();
    }
}

TEST_F(MapInputTest, WhileTheArrowStandsForTheMarkerATapFliesTheMarkerInFromTheArrow) {
    // The chests on won levels are taken: an opening chest holds the next dialog back.
    for (const auto& [id, row] : swCsvMgr::CreateInstance()->GetCsvtreasure()->records()) {
        UserData::getInstance()->setRewardedTreasure(id, true);
    }
    unlockChapters(3);
    winLevels(1, 30, 1);
    // Level 31 is current while the list is scrolled to chapter 1, so the marker's own button is
    // out of view and the toptag arrow shows in its place.
    levels().setCurSection(31);
    showMap();
    scrollToChapter(1);
    engine::Node* top = map->layout()->childByName("toptag");
    ASSERT_TRUE(top->isVisible());
    engine::Button* target = map->sectionButton(10);
    ASSERT_NE(target, nullptr);
    engine::Node* marker = part(target, "identification");
    tap(*target);
    EXPECT_FALSE(top->isVisible());
    EXPECT_TRUE(marker->isVisible());
    // Arrow and marker have different parents, so they are compared in world space. The tolerance
    // of 20 leaves room for the frame that tap has already run, in which the marker may have set
    // off.
    const engine::Vec2 arrowAt = top->parent()->convertToWorldSpace(top->position());
    const engine::Vec2 markerAt = target->convertToWorldSpace(marker->position());
    EXPECT_NEAR(markerAt.x, arrowAt.x, 20) << "the marker starts at the arrow";
    EXPECT_NEAR(markerAt.y, arrowAt.y, 20) << "the marker starts at the arrow";
    driver->advance(0.6f);
    EXPECT_EQ(map->currentMarker(), marker);
    EXPECT_FLOAT_EQ(marker->position().x, target->contentSize().width / 2);
    EXPECT_EQ(levels().getCurSection(), 10);
    driver->advance(0.2f);
    EXPECT_FALSE(map->isLocked());
}

TEST_F(MapInputTest, LockedLevelsDragsAndTheInputLockOpenNothing) {
    showProgress(5);
    // Kept to show that the drag below really moved the list; a silent button alone would not
    // prove that the drag arrived.
    const float offset = map->table()->contentOffset().y;

    EXPECT_FALSE(map->sectionButton(12)->isTouchEnabled());
    tap(*map->sectionButton(12));
    EXPECT_EQ(effectPlays(kButtonSound), 0u) << "a locked level takes no touch";
    EXPECT_EQ(levels().getCurSection(), 5);
    EXPECT_FALSE(map->isLocked());

    const engine::Vec2 from = engine::HeadlessDriver::windowPointOf(*map->sectionButton(8));
    driver->drag(from, from + engine::Vec2{0, 120});
    driver->step();
    EXPECT_EQ(effectPlays(kButtonSound), 0u) << "a drag across a button is no tap";
    EXPECT_EQ(levels().getCurSection(), 5);
    EXPECT_NE(map->table()->contentOffset().y, offset) << "the drag scrolled the list";

    // The lock is set by hand with no move under way, so the buttons below, which otherwise take a
    // tap, stay silent because of the lock alone.
    map->updateSectionBtn();
    map->setLock(true);
    for (const char* path :
         {"", "menupanel/btn_signin", "menupanel/btn_task", "menupanel/btn_rank"}) {
        SCOPED_TRACE(path);
        // The empty path stands for the button of level 8, which is reached through the map; the
        // menu buttons are found by their path.
        engine::Node* target = *path == '\0' ? static_cast<engine::Node*>(map->sectionButton(8))
                                             : driver->find(std::string("SectionScene/") + path);
        ASSERT_NE(target, nullptr);
        tap(*target);
    }
    tap(*markerOf(5));
    EXPECT_EQ(effectPlays(kButtonSound), 0u);
    EXPECT_EQ(levels().getCurSection(), 5);
}

TEST_F(MapInputTest, TheMenuButtonsClickAndReachTheirDialogs) {
    showProgress(5);
    tap(*driver->find("SectionScene/menupanel/btn_signin"));
    EXPECT_EQ(effectPlays(kButtonSound), 1u);
    EXPECT_NE(driver->runningScene()->childByName("SignInDialog"), nullptr);
    // Removed by hand instead of closed, so the next button can be tapped at once, with no dialog
    // open and no exit animation to wait for.
    driver->runningScene()->childByName("SignInDialog")->removeFromParent();
    // The plays are not cleared within this test, so the expected count grows with each button: 2
    // after the task button, 3 after the rank button.
    std::size_t clicks = 1;
    tap(*driver->find("SectionScene/menupanel/btn_task"));
    EXPECT_EQ(effectPlays(kButtonSound), ++clicks);
    EXPECT_NE(driver->runningScene()->childByName("TaskDialog"), nullptr);
    driver->runningScene()->childByName("TaskDialog")->removeFromParent();
    tap(*driver->find("SectionScene/menupanel/btn_rank"));
    EXPECT_EQ(effectPlays(kButtonSound), ++clicks);
    EXPECT_NE(driver->runningScene()->childByName("RankDialog"), nullptr);
    EXPECT_EQ(driver->find("SectionScene/menupanel")->position().y,
              1280 - driver->find("SectionScene/menupanel")->contentSize().height - 200);
}

TEST_F(MapInputTest, AfterAWinTheStarsDropInAndTheMarkerMovesToTheNextLevel) {
    const struct { int stars; } cases[] = {{3}, {1}, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        testing_support::LogCapture::clear();
        winLevels(1, 4, 2);
        levels().recordWin(5, 4000, 0);
        levels().setLevelPlayData(5, 1, c.stars);
        // These two values tell the map what to play: the marker stands on 5 and is to go on to 6.
        // nextSection returns to 0 when the move begins, so it also shows below whether the marker
        // is still waiting.
        levels().setCurSection(5);
        levels().nextSection = 6;
        showMap();
        engine::Button* won = map->sectionButton(5);
        ASSERT_NE(won, nullptr);
        EXPECT_TRUE(map->isLocked());
        EXPECT_FALSE(map->table()->isTouchEnabled());
        std::vector<float> rest;
        for (int k = 1; k <= c.stars; ++k) {
            engine::Node* star = part(won, ("star" + std::to_string(k)).c_str());
            EXPECT_FALSE(star->isVisible()) << "star " << k;
            // A star starts at five times its final size, so a fifth of its present scale is what
            // it must end with: one that starts at 2.5 rests at 0.5. It has to be read before the
            // drop changes it.
            rest.push_back(star->scale() / 5);
        }
        if (c.stars > 0) {
            driver->advance(0.15f);
            EXPECT_TRUE(part(won, "star1")->isVisible());
            EXPECT_EQ(levels().nextSection, 6) << "the marker waits for the stars";
            // The stars follow each other half a second apart and 0.4 s lets the last one land:
            // three stars take 0.5 * 2 + 0.4 = 1.4 s more, a single one 0.4 s.
            driver->advance(0.5f * static_cast<float>(c.stars - 1) + 0.4f);
            for (int k = 1; k <= c.stars; ++k) {
                engine::Node* star = part(won, ("star" + std::to_string(k)).c_str());
                EXPECT_TRUE(star->isVisible()) << "star " << k;
                EXPECT_FLOAT_EQ(star->scale(), rest[k - 1]) << "star " << k;
                EXPECT_EQ(frameOf(star), "xingxing_1.png");
            }
        }
        // In the case without stars no time has been advanced since showMap, so the move must
        // already have begun in the frame that showMap runs.
        EXPECT_EQ(levels().nextSection, 0);
        EXPECT_EQ(levels().getCurSection(), 6);
        driver->advance(0.6f);
        EXPECT_EQ(map->currentMarker(), markerOf(6));
        EXPECT_TRUE(markerOf(6)->isVisible());
        EXPECT_FALSE(markerOf(5)->isVisible());
        EXPECT_EQ(startDialogs(), std::vector<int>{6}) << "the next level's dialog";
        driver->advance(0.2f);
        EXPECT_FALSE(map->isLocked()) << "the map does not stay locked";
        EXPECT_TRUE(map->table()->isTouchEnabled());
    }
}

TEST_F(MapInputTest, AfterAWinTheMarkerReachesTheNextLevelAcrossChaptersAndOutOfView) {
    // The chests on won levels are taken: an opening chest holds the next dialog back.
    for (const auto& [id, row] : swCsvMgr::CreateInstance()->GetCsvtreasure()->records()) {
        UserData::getInstance()->setRewardedTreasure(id, true);
    }
    // Level 25 opens a new chapter, so in the first case the marker crosses into another cell. In
    // the second the store names level 1 although 39 was won, so the list has to be brought to
    // level 40 before the marker can land there.
    const struct {
        const char* what;
        int won;
        int current; // what the store names as current when the map comes back
    } cases[] = {{"into the next chapter", 24, 24}, {"the won level is not in view", 39, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        winLevels(1, c.won, 3);
        levels().setCurSection(c.current);
        levels().nextSection = c.won + 1;
        showMap();
        // Long enough for the whole sequence up to the release of the lock; only the final state
        // matters here.
        driver->advance(3);
        EXPECT_EQ(levels().nextSection, 0);
        EXPECT_EQ(levels().getCurSection(), c.won + 1);
        engine::Button* next = map->sectionButton(c.won + 1);
        ASSERT_NE(next, nullptr) << "the next level is in view";
        EXPECT_EQ(map->currentMarker(), part(next, "identification"));
        EXPECT_TRUE(map->currentMarker()->isVisible());
        EXPECT_FALSE(map->isLocked());
        EXPECT_TRUE(map->table()->isTouchEnabled());
        // A live cell can still lie partly outside the window, so finding the button is not
        // enough: its whole height must fit between the two edges.
        const engine::Rect box = next->worldBoundingBox();
        EXPECT_GT(box.origin.y, 0);
        EXPECT_LT(box.origin.y + box.size.height, 1280);
    }
}

TEST_F(MapInputTest, ANewChapterLiftsItsCloudOnce) {
    unlockChapters(3);
    levels().setLevelUnlock(53, 0, 0, 0);
    levels().setCurSection(53);
    // newChapter names the chapter whose cloud is to lift. It is back at 0 once the cloud has
    // gone, so a cell built later shows none.
    levels().newChapter = 3;
    showMap();
    // Collects the armatures that are direct children of the chapter's cell. The result is also
    // empty when the cell is not live.
    auto cloudsOf = [this](int chapter) {
        std::vector<engine::Armature*> clouds;
        if (engine::TableViewCell* cell = map->table()->cellAtIndex(chapter - 1)) {
            for (engine::Node* child : cell->children()) {
                if (auto* cloud = dynamic_cast<engine::Armature*>(child)) {
                    clouds.push_back(cloud);
                }
            }
        }
        return clouds;
    };
    std::vector<engine::Armature*> clouds = cloudsOf(3);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_TRUE(clouds.front()->animation().isPlaying());
    EXPECT_EQ(clouds.front()->animation().currentMovementName(), "Animation1");
    EXPECT_EQ(clouds.front()->localZOrder(), 2);

    // Stops as soon as the cloud is gone, and after 60 * 20 = 1200 frames at the latest, so a
    // cloud that never finishes fails the check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 20 && !cloudsOf(3).empty(); ++frame) {
        driver->step();
    }
    EXPECT_TRUE(cloudsOf(3).empty()) << "the cloud went when its movement ended";
    EXPECT_EQ(levels().newChapter, 0);
    map->updateSectionBtn();
    EXPECT_TRUE(cloudsOf(3).empty()) << "building the cell again shows no cloud";
}

TEST_F(MapInputTest, TheBackKeyClosesTheTopDialogElseAsksTheHostForTheExitPrompt) {
    showProgress(5);
    const struct {
        const char* dialog; // empty: none open
        bool onMap;         // added to the map layer instead of the running scene
    } cases[] = {{"", false},
                 {"StartDialog", false},
                 {"ChallengeStart", false},
                 {"BonusDialog", false},
                 {"DailyDialog", true}};
    // The key event and the host's callback are two ways into the same behaviour, so each runs
    // through all the dialog cases.
    const struct {
        const char* what;
        std::function<void()> press;
    } routes[] = {{"key listener", [this] { driver->pressKey(engine::KeyCode::Back); }},
                  {"host callback", [] { onBackkeyPressed(); }}};
    for (const auto& route : routes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(route.what) + ", open: " + c.dialog);
            // One map serves all ten combinations, so the calls are cleared to count those of this
            // press alone.
            hostCalls.clear();
            // The reference keeps the dialog alive after it leaves the tree, so that its parent
            // and closing state can still be read.
            engine::Ref<BaseDialog> dialog;
            if (*c.dialog != '\0') {
                // A plain BaseDialog under the right name is enough here; the real dialogs need
                // not be built.
                dialog = engine::Ref<BaseDialog>(BaseDialog::create());
                dialog->setName(c.dialog);
                (c.onMap ? static_cast<engine::Node*>(map) : driver->runningScene())
                    ->addChild(dialog.get(), 2);
            }
            route.press();
            driver->step();
            EXPECT_EQ(hostCallCount("_showExitAdv"), *c.dialog == '\0' ? 1u : 0u);
            if (dialog != nullptr) {
                if (c.onMap) {
                    EXPECT_EQ(dialog->parent(), nullptr) << "removed at once";
                } else {
                    EXPECT_TRUE(dialog->isClosing());
                    // The animation also has to end before the next case, or this dialog would
                    // still be on the scene at the next press.
                    driver->advance(0.5f);
                    EXPECT_EQ(dialog->parent(), nullptr) << "closed by its exit animation";
                }
            }
        }
    }
    // The last case had a dialog open and left no prompt call, so the count stays at 0 only if
    // this key adds none.
    driver->keyUp(engine::KeyCode::None);
    EXPECT_EQ(hostCallCount("_showExitAdv"), 0u) << "other keys are ignored";
}

TEST_F(MapInputTest, TheBannerLiftsTheAppWallButtonAndLeavingTheMapPutsItBack) {
    showProgress(5);
    engine::Node* button = driver->find("SectionScene/btn_app");
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->contentSize();
    onBannerShow(145.5f);
    driver->advance(0.02f);
    ASSERT_EQ(hostCallCount("cclog"), 1u);
    // The logged text has to contain the height that came in. Only its whole part is compared,
    // which leaves the format of the fraction free.
    EXPECT_NE(hostCalls.back().arguments.at(0).asString().find("145"), std::string::npos);
    driver->advance(0.2f);
    EXPECT_NEAR(button->position().x, size.width / 2 + 10, 0.01);
    EXPECT_NEAR(button->position().y, size.height / 2 + 10 + 145.5f, 0.01);

    // Holds the button while its scene is replaced, so that the place the map left it in can be
    // read afterwards.
    engine::Ref<engine::Node> keep(button);
    driver->director().replaceScene(engine::Scene::create());
    driver->step();
    driver->step();
    EXPECT_NEAR(keep->position().y, size.height / 2 + 10, 0.01) << "no banner off the map";
}

// The host's banner height places the button only within the window.
TEST_F(MapInputTest, ABannerHeightOutsideTheWindowIsClampedToIt) {
    const float window = engine::Director::instance().visibleSize().height;
    // The lift is the height limited to the range from 0 to the window: window + 1 gives window,
    // -50 gives 0, and the window's own height passes unchanged as the upper bound.
    const struct {
        const char* what;
        float height;
        float lift; // what the button stands above its place at the bottom
    } cases[] = {{"the largest float", 3.4e38f, window},
                 {"taller than the window", window + 1, window},
                 {"below 0", -50, 0},
                 {"the whole window", window, window}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showProgress(5);
        engine::Node* button = driver->find("SectionScene/btn_app");
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->contentSize();
        onBannerShow(c.height);
        driver->advance(0.3f);
        EXPECT_NEAR(button->position().y, size.height / 2 + 10 + c.lift, 0.01);
    }
}

TEST_F(MapInputTest, TheMapPlaysItsMusicBehindTheSoundSwitchAndCallsTheHostOnEntry) {
    const struct { bool soundOn; } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundOn ? "sound on" : "sound off");
        // The switch is set before the map is built, because the map decides on its music as it
        // comes up.
        AudioUtil::getInstance()->setMusicSwitch(c.soundOn);
        // Another piece plays first, so the map has something to stop and the silence in the
        // second case means something. Clearing the record afterwards makes the map's StopMusic
        // the first call in it.
        audio->playMusic("sound/other.mp3", true);
        audio->clearCalls();
        hostCalls.clear();
        showProgress(5);
        const auto& calls = audio->calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().call, engine::SilentAudio::Call::StopMusic);
        if (c.soundOn) {
            EXPECT_EQ(audio->currentMusic(), "sound/background.mp3");
            EXPECT_TRUE(audio->isMusicLooping());
            ASSERT_GE(calls.size(), 3u);
            // The effects are stopped as the last step but one. The size check above keeps the
            // index in range and makes this a different call from the StopMusic at the front.
            EXPECT_EQ(calls[calls.size() - 2].call, engine::SilentAudio::Call::StopAllEffects);
        } else {
            EXPECT_EQ(audio->musicPlays("sound/background.mp3"), 0u);
            EXPECT_TRUE(audio->currentMusic().empty());
        }
        // The host calls were cleared just before the map was built, so these counts cover one
        // creation and one entry.
        EXPECT_EQ(hostCallCount("_updateBanner"), 1u);
        EXPECT_EQ(hostCallCount("_loadRewardedVideoAd"), 2u) << "on creation and on entry";
    }
}

} // namespace
