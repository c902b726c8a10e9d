/*
 * Presses the back key in different states of a level and checks that it opens the pause dialog,
 * closes it or fades to the map. A press can come from the engine's key listener, from the host
 * callback or from both in one frame, and it has to act once in each case. Helper methods bring a
 * level to the wanted state and may fail fatally, so the main test looks for failures before it
 * presses. It then checks the scene at once and again after some simulated time.
 */
#include "SceneFixture.h"
#include "app/BaseDialog.h"
#include "app/SceneFactory.h"
#include "dialogs/FailDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/input/KeyCode.h"
#include "map/SectionScene.h"
#include "platform/HostCallbacks.h"

#include <functional>

namespace {

constexpr int kLevel = 1;

// A lone free 7 over the start card 6: one collect wins.
const std::vector<TestPlace> kOneCard = {{"1", 7, {360, 700}, 1, 0}};

// How one press of the back key reaches the game.
enum class Press {
    KeyListener, // the engine's key listener (Escape on the desktop)
    Host,        // the host's AppActivity.onBackkeyPressed
    Both,        // both, as on a phone: one press, two reports in the same frame
};

const char* pressName(Press press) {
    switch (press) {
    case Press::KeyListener:
        return "from the key listener";
    case Press::Host:
        return "from the host";
    case Press::Both:
        return "from both";
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return "";
}

// What the press leads to.
enum class Outcome { PauseOpens, PauseCloses, MapReplacesTheGame };

} // namespace

class BackKeyTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SectionScene::registerSceneFactory();
    }
    // Empties the map factory before the base class tears down, so that later tests do not find
    // one left over from here.
    void TearDown() override {
        SceneFactory::setMapFactory({});
        SceneTest::TearDown();
    }

    // Sends both reports without advancing the driver in between, which keeps them in the same
    // frame. A frame between them would turn `Both` into two separate presses.
    void press(Press how) {
        if (how != Press::Host) {
            m_driver->pressKey(engine::KeyCode::Back);
        }
        if (how != Press::KeyListener) {
            onBackkeyPressed();
        }
    }
    [[nodiscard]] engine::Node* dialog(const char* name) const {
        return m_driver->runningScene()->childByName(name);
    }
    // Counts the scene's direct children, because a lookup by name returns one node and would not
    // show that a second dialog had opened.
    [[nodiscard]] std::size_t dialogs(const char* name) const {
        std::size_t count = 0;
        for (engine::Node* child : m_driver->runningScene()->children()) {
            count += child->name() == name;
        }
        return count;
    }
    [[nodiscard]] bool mapRuns() const {
        return m_driver->runningScene()->childByName("SectionScene") != nullptr;
    }
    // Returns with the game over but no time advanced, so the win dialog is not open yet. A failed
    // ASSERT here only leaves this helper; the caller has to check for it.
    void winLeavingTheStock() {
        writeLevel(kLevel, kOneCard);
        startAndDeal(kLevel);
        tapCard(card(1));
        ASSERT_TRUE(m_scene->isGameOver());
    }
    // Uses up the stock without collecting the card and then taps the end button. As with the win,
    // no time passes after the game is over, so the state before the fail dialog can be tested.
    void endWithTheEndButton() {
        // Level 1 shows the end button on an empty stock once level 3 is open.
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        writeLevel(kLevel, kOneCard);
        startAndDeal(kLevel);
        while (!m_scene->stockCards().empty()) {
            // A king is not next to 7 in rank, so the card cannot be collected and the level is
            // not won before the stock runs out.
            nextStockCard(King); // the 7 stays where it is
            tapStock();
            settle();
        }
        engine::Node* end = m_scene->findNode("endgame");
        ASSERT_TRUE(end->isVisible());
        m_driver->tapNode(*end);
        ASSERT_TRUE(m_scene->isGameOver());
    }
};

TEST_F(BackKeyTest, WhatThePressDoesDependsOnWhatIsOpenAndIsDoneOnceFromEitherSource) {
    struct State {
        const char* what;
        std::function<void()> reach;
        Outcome outcome;
    };
    // Every `reach` writes the level and starts it anew, so a run does not depend on the scene
    // that the run before it left behind, which may be the map.
    const State states[] = {
        {"over the game",
         [this] {
             writeLevel(kLevel, kOneCard);
             startAndDeal(kLevel);
         },
         Outcome::PauseOpens},
        {"during the deal",
         [this] {
             writeLevel(kLevel, kOneCard);
             // Starts without waiting for the deal, and 0.3 s later the waste card is still
             // missing.
             start(kLevel);
             m_driver->advance(0.3f);
         },
         Outcome::PauseOpens},
        {"with the pause dialog open",
         [this] {
             writeLevel(kLevel, kOneCard);
             startAndDeal(kLevel);
             m_driver->tapNode(*m_scene->findNode("exitgame"));
             m_driver->advance(0.5f);
             ASSERT_NE(dialog("PauseDialog"), nullptr);
         },
         Outcome::PauseCloses},
        {"after a win, before the win dialog shows", [this] { winLeavingTheStock(); },
         Outcome::MapReplacesTheGame},
        {"with the win dialog open",
         [this] {
             winLeavingTheStock();
             m_driver->advance(10);
             ASSERT_NE(dialog(WinDialog::kName), nullptr);
         },
         Outcome::MapReplacesTheGame},
        {"after the end button, before the fail dialog shows", [this] { endWithTheEndButton(); },
         Outcome::MapReplacesTheGame},
        {"with the fail dialog open",
         [this] {
             endWithTheEndButton();
             m_driver->advance(2);
             ASSERT_NE(dialog(FailDialog::kName), nullptr);
         },
         Outcome::MapReplacesTheGame},
    };
    // Seven states with three ways to press give 21 runs.
    for (const State& state : states) {
        for (const Press how : {Press::KeyListener, Press::Host, Press::Both}) {
            SCOPED_TRACE(std::string(state.what) + ", " + pressName(how));
            state.reach();
            // An ASSERT inside `reach` ends only that function. Without this check the press would
            // go to a state that was never reached.
            if (HasFatalFailure()) {
                return;
            }
            // Has to be read before the press and before time advances, because the deal may be
            // finished by the time the dialog has been checked.
            const bool dealing = m_scene->wasteCard() == nullptr;
            press(how);
            switch (state.outcome) {
            case Outcome::PauseOpens: {
                // Checked with no frame in between: the dialog opens within the press itself. In
                // the `Both` case a second report that was acted on would already be closing it.
                ASSERT_EQ(dialogs("PauseDialog"), 1u);
                auto* pause = dynamic_cast<PauseDialog*>(dialog("PauseDialog"));
                ASSERT_NE(pause, nullptr);
                EXPECT_EQ(pause->levelId(), kLevel);
                m_driver->advance(1);
                EXPECT_EQ(dialog("PauseDialog"), pause) << "opened once, not closed again";
                EXPECT_FALSE(pause->isClosing());
                if (dealing) {
                    waitForDeal(); // nothing more: the deal goes on under the dialog
                    EXPECT_NE(m_scene->wasteCard(), nullptr);
                }
                break;
            }
            case Outcome::PauseCloses: {
                auto* pause = dynamic_cast<BaseDialog*>(dialog("PauseDialog"));
                ASSERT_NE(pause, nullptr);
                // A closing dialog stays in the scene for a while, so the flag is checked first
                // and its removal after a second.
                EXPECT_TRUE(pause->isClosing());
                m_driver->advance(1);
                EXPECT_EQ(dialogs("PauseDialog"), 0u) << "closed, and no new one opened";
                break;
            }
            case Outcome::MapReplacesTheGame:
                // The change is not immediate: the game scene still runs until the fade is over.
                EXPECT_FALSE(mapRuns());
                m_driver->advance(0.6f); // the fade
                EXPECT_TRUE(mapRuns());
                EXPECT_EQ(m_driver->runningScene()->childByName("GameScene"), nullptr);
                break;
            }
        }
    }
}

TEST_F(BackKeyTest, TwoPressesInARowOpenAndCloseThePauseDialog) {
    writeLevel(kLevel, kOneCard);
    startAndDeal(kLevel);
    for (const Press how : {Press::KeyListener, Press::Host, Press::Both}) {
        SCOPED_TRACE(pressName(how));
        press(how);
        // Half a second lies between the presses, so they count as two, unlike the pair of reports
        // inside `Both`. If those two were counted separately, the dialog would open and close at
        // once and the count below would be 0.
        m_driver->advance(0.5f);
        ASSERT_EQ(dialogs("PauseDialog"), 1u);
        press(how);
        m_driver->advance(0.5f);
        // Ends each pass without a dialog, which is the state the next pass starts from.
        EXPECT_EQ(dialogs("PauseDialog"), 0u);
    }
}
