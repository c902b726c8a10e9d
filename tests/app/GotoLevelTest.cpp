/*
 * Follows the step from a dialog to a level: gotoLevel charges a ticket or gold, builds the
 * level's scene and parks it as pending while the running scene fades and an advertisement is
 * requested. The completion callback then swaps the pending scene in. When a level cannot be paid
 * for or built, the call returns false, the wallet is as before and the dialog stays open. Fake
 * level factories and recorded host calls let the tests look at each stage.
 */
#include "app/BaseDialog.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "platform/HostCallbacks.h"
#include "progress/Coin.h"
#include "tests/app/ShellFixture.h"

namespace {

class GotoLevelTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        recordHost(AdvUtil::kAdvertisementClass, "_showEnterfullAdv", "(Ljava/lang/String;)V");
        registerFakeLevels();
        driver->director().runFirstScene(sceneWith(BaseScene::create()));
    }

    static void setWallet(int tickets, int gold) {
        UserData* user = UserData::getInstance();
        // The wallet is emptied first, so the amounts passed are totals, whatever the player
        // started with.
        user->useTicket(static_cast<std::uint32_t>(user->getTicket()));
        user->addTicket(static_cast<std::uint32_t>(tickets));
        ASSERT_TRUE(Coin::useGold(static_cast<std::uint32_t>(Coin::getGold())));
        Coin::addGold(static_cast<std::uint32_t>(gold));
    }

    BaseDialog* openDialog() {
        BaseDialog* dialog =
            BaseDialog::createDialog<BaseDialog>("app/Dialog.csb", 0, [](BaseDialog&) {});
        driver->runningScene()->addChild(dialog);
        driver->advance(0.5f);
        return dialog;
    }
};

struct PayCase {
    const char* what;
    int tickets;
    int gold;
    int level;
    bool started;
    int ticketsAfter;
    int goldAfter;
};

TEST_F(GotoLevelTest, PaysWithATicketFirstThenGoldAndStartsBehindAnAdvertisement) {
    // The table's amounts rest on this price: 100 gold pays for level 4 exactly, 99 is refused.
    ASSERT_EQ(swCsvMgr::CreateInstance()->GetCsvsection()->Getgold(4), 100);
    // A ticket goes before gold: 3 tickets and 15000 gold become 2 and 15000.
    const PayCase cases[] = {
        {"one ticket and no gold", 1, 0, 4, true, 0, 0},
        {"tickets and plenty of gold spend a ticket", 3, 15000, 4, true, 2, 15000},
        {"the exact price in gold", 0, 100, 4, true, 0, 0},
        {"one gold short", 0, 99, 4, false, 0, 99},
        {"nothing at all", 0, 0, 4, false, 0, 0},
        {"a free level", 0, 0, 1, true, 0, 0},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.what);
        startDriver({720, 1280});
        driver->director().runFirstScene(sceneWith(BaseScene::create()));
        // The recorded lists belong to the fixture and would carry the calls of the previous case
        // into this one.
        hostCalls.clear();
        levelsBuilt.clear();
        setWallet(c.tickets, c.gold);
        engine::Scene* before = driver->runningScene();
        engine::Ref<BaseDialog> dialog(openDialog());

        EXPECT_EQ(dialog->gotoLevel(c.level), c.started);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        driver->stepFrames(2);
        if (!c.started) {
            EXPECT_TRUE(levelsBuilt.empty());
            EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
            EXPECT_FALSE(dialog->isClosing());
            EXPECT_EQ(dialog->parent(), before);
            EXPECT_EQ(before->opacity(), 255);
            EXPECT_TRUE(hostCalls.empty());
            continue;
        }
        EXPECT_EQ(levelsBuilt, std::vector<int>{c.level});
        auto* game = layerOf<FakeGameLayer>(AdvUtil::pendingScene(), "GameScene");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->level, c.level);
        EXPECT_TRUE(dialog->isClosing());
        // The running scene has faded and the interstitial was asked for, with "".
        EXPECT_EQ(before->opacity(), 0);
        ASSERT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
        EXPECT_EQ(hostCalls.front().arguments.at(0).asString(), "");
        // The old scene stays in place, faded out, until the host's callback arrives.
        EXPECT_EQ(driver->runningScene(), before);

        onEnterAdvShowCompelete("");
        driver->stepFrames(2);
        // The same layer object must now be running: the pending scene is used, not built afresh.
        EXPECT_EQ(layerOf<FakeGameLayer>(driver->runningScene(), "GameScene"), game);
        EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    }
}

TEST_F(GotoLevelTest, NothingIsChargedWhenTheLevelCannotBeBuilt) {
    setWallet(1, 500);
    engine::Ref<BaseDialog> dialog(openDialog());

    // An empty factory means no level can be built, so the one ticket must still be there.
    SceneFactory::setLevelFactory({});
    EXPECT_FALSE(dialog->gotoLevel(4));
    EXPECT_EQ(logCount("BaseDialog", "no card-play scene"), 1u);
    EXPECT_EQ(UserData::getInstance()->getTicket(), 1);

    // A level whose scene fails gives the ticket, or the gold, back.
    SceneFactory::setLevelFactory([](int) -> engine::Scene* { return nullptr; });
    EXPECT_FALSE(dialog->gotoLevel(4));
    EXPECT_EQ(UserData::getInstance()->getTicket(), 1);
    // With the ticket gone the next attempt has to use gold: 500 less 100, then 100 returned.
    UserData::getInstance()->useTicket(1);
    EXPECT_FALSE(dialog->gotoLevel(4));
    EXPECT_EQ(Coin::getGold(), 500);

    // A few frames give a wrongly scheduled close, fade or host call time to show.
    driver->stepFrames(3);
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    EXPECT_TRUE(hostCalls.empty());
}

TEST_F(GotoLevelTest, ATapOnAClosingDialogPaysForNothing) {
    struct TapCase {
        const char* what;
        bool closeFirst;
        // One entry for each tap that reached the button. A tap stopped on the way leaves none, so
        // {true} and {false, false} tell a blocked tap from a refused one.
        std::vector<bool> answers;
        int goldAfter;
        std::size_t levels;
    };
    const TapCase cases[] = {
        // The second tap meets the cover over the scene that waits for the level.
        {"a double tap on Play pays and starts once", false, {true}, 400, 1},
        {"Play tapped while the dialog closes starts nothing", true, {false, false}, 500, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        startDriver({720, 1280});
        driver->director().runFirstScene(sceneWith(BaseScene::create()));
        hostCalls.clear();
        levelsBuilt.clear();
        setWallet(0, 500);
        engine::Ref<BaseDialog> dialog(openDialog());
        auto* play = dynamic_cast<engine::Widget*>(driver->find("btn_close"));
        ASSERT_NE(play, nullptr);
        std::vector<bool> answers;
        // The callback holds dialog and answers by reference, so it must not be called after this
        // round of the loop.
        play->setTouchCallback([&](engine::Widget&, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Ended) {
                answers.push_back(dialog->gotoLevel(4));
            }
        });
        if (c.closeFirst) {
            dialog->dialogClose();
        }
        driver->tapNode(*play);
        // The taps are 0.05 s apart, well inside the 0.3 s a close takes, so the dialog is still
        // there for the second.
        driver->advance(0.05f);
        driver->tapNode(*play);

        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        EXPECT_EQ(levelsBuilt.size(), c.levels);
        driver->stepFrames(2);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), c.levels);
    }
}

} // namespace

namespace {

TEST_F(GotoLevelTest, TheShippedCardPlaySceneStartsBehindTheAdvertisement) {
    // Replaces the fake level factory that SetUp registered, so the real scene is built.
    GameScene::registerSceneFactory();
    setWallet(0, 15000);
    engine::Ref<BaseDialog> dialog(openDialog());
    ASSERT_TRUE(dialog->gotoLevel(4));
    EXPECT_EQ(Coin::getGold(), 14900);
    engine::Scene* pending = AdvUtil::pendingScene();
    ASSERT_NE(pending, nullptr);
    auto* game = dynamic_cast<GameScene*>(pending->childByName("GameScene"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->section(), 4);

    driver->stepFrames(2);
    onEnterAdvShowCompelete("");
    driver->stepFrames(2);
    EXPECT_EQ(driver->runningScene(), pending);
}

} // namespace
