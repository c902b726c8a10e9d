/*
 * Checks the daily task dialog over the real map: its progress texts, item states and rewards, and
 * the marks and gold counter the map shows meanwhile. Tests write progress into the TaskData
 * singleton, open the dialog through the map's task button and read items back by tag, which is
 * the task id from 1 to 6. Dialog and map work on the same stored progress and gold, so a reward
 * taken in one is looked for in the other. A separate table test feeds the text filler with
 * patterns whose placeholders are missing, numbered, malformed or too many.
 */
#include "dialogs/TaskDialog.h"

#include "dialogs/LevelDialogParts.h"
#include "dialogs/TaskText.h"
#include "engine/platform/Device.h"
#include "engine/ui/ListView.h"
#include "progress/TaskData.h"
#include "tests/dialogs/daily/DailyFixture.h"

#include <string>
#include <vector>

namespace {

// The task dialog as the map's task button opens it, over the real map and store.
class TaskDialogTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        // Registered by the loading scene in the game.
        engine::AnimationLibrary::instance().registerFile(
            "animation/danqianlinqu_coco/danqianlinqu_coco.csb");
    }

    static TaskData& taskData() { return *TaskData::getInstance(); }

    // The map, then a tap on its task button; the dialog once it has popped in.
    TaskDialog* openTasks() {
        // Reuses a map that is already up, so progress written since then meets the old map; a
        // test that needs a new one calls showMap itself.
        if (map == nullptr) {
            showMap();
        }
        engine::Node* button = driver->find("SectionScene/menupanel/btn_task");
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return nullptr;
        }
        driver->tapNode(*button);
        driver->step();
        driver->advance(0.5f);
        return dynamic_cast<TaskDialog*>(driver->runningScene()->childByName("TaskDialog"));
    }

    [[nodiscard]] static engine::Node* item(const TaskDialog* dialog, int id) {
        return dialog->list() == nullptr ? nullptr : dialog->list()->itemByTag(id);
    }
    [[nodiscard]] static std::string description(const TaskDialog* dialog, int id) {
        return textOf(leveldialog::findPart(item(dialog, id), "des"));
    }

    enum class State { InProgress, Complete, Taken };
    // Recognises Complete and Taken by their whole set of signs, not by one of them. Whatever
    // matches neither is returned as InProgress, but the two checks before that return fail if the
    // item takes touches or carries a mark. A half-changed item, such as one with a glow but no
    // touch, therefore fails the test instead of passing as in progress. The item must exist and
    // be a Widget.
    [[nodiscard]] static State stateOf(const TaskDialog* dialog, int id) {
        engine::Node* node = item(dialog, id);
        const auto* widget = dynamic_cast<const engine::Widget*>(node);
        const bool glow = node->childByTag(TaskDialog::kGlowTag) != nullptr;
        const bool completed = shown(leveldialog::findPart(node, "completed"));
        const bool received = shown(leveldialog::findPart(node, "received"));
        const bool tick = shown(leveldialog::findPart(node, "tick"));
        const bool reward = shown(leveldialog::findPart(node, "reward"));
        if (widget->isTouchEnabled() && glow && completed && !received && reward) {
            return State::Complete;
        }
        if (!widget->isTouchEnabled() && !glow && !completed && received && tick && !reward) {
            return State::Taken;
        }
        EXPECT_FALSE(widget->isTouchEnabled()) << "task " << id;
        EXPECT_FALSE(glow || completed || received || tick) << "task " << id;
        return State::InProgress;
    }

    [[nodiscard]] bool mapTipShown() const {
        return shown(driver->find("SectionScene/menupanel/btn_task/tip"));
    }
};

// The fields feed tasks 1 to 5 in this order. Task 6 has no counter here, as its progress is the
// number of the other five that are complete.
struct Counters {
    int wins, threeStars, combos;
    bool bought, wild;
};

// Writes all five values, so nothing from an earlier case stays behind. The marks for rewards
// already taken are left alone.
void setCounters(const Counters& c) {
    TaskData* data = TaskData::getInstance();
    data->setCompleteTimes(c.wins);
    data->setThreeStarsTimes(c.threeStars);
    data->set4CombosTimes(c.combos);
    data->setBuyPoker(c.bought);
    data->setUseWildpoker(c.wild);
}

// Progress is capped at the goal: five wins read 3/3 and three combos read 1/1. Two wins leave
// task 1 open, so task 6 stands at 4/5 and stays in progress; a third win makes it 5/5 and
// completes it in the same showing.
TEST_F(TaskDialogTest, EachTaskShowsItsProgressAndCompletes) {
    using S = State;
    const struct {
        const char* name;
        Counters counters;
        const char* des[6];
        S state[6];
    } cases[] = {
        {"a fresh day",
         {0, 0, 0, false, false},
         {"Win 3 levels (0/3)", "Win a level with three stars (0/1)",
          "Collect four cards in a row (0/1)", "Buy extra cards (0/1)", "Use a wild card (0/1)",
          "Complete all other tasks (0/5)"},
         {S::InProgress, S::InProgress, S::InProgress, S::InProgress, S::InProgress,
          S::InProgress}},
        {"five wins show as three of three",
         {5, 0, 0, false, false},
         {"Win 3 levels (3/3)", "Win a level with three stars (0/1)",
          "Collect four cards in a row (0/1)", "Buy extra cards (0/1)", "Use a wild card (0/1)",
          "Complete all other tasks (1/5)"},
         {S::Complete, S::InProgress, S::InProgress, S::InProgress, S::InProgress, S::InProgress}},
        {"four of five others done leave the last task open",
         {2, 1, 3, true, true},
         {"Win 3 levels (2/3)", "Win a level with three stars (1/1)",
          "Collect four cards in a row (1/1)", "Buy extra cards (1/1)", "Use a wild card (1/1)",
          "Complete all other tasks (4/5)"},
         {S::InProgress, S::Complete, S::Complete, S::Complete, S::Complete, S::InProgress}},
        {"all five others done complete the last",
         {3, 1, 1, true, true},
         {"Win 3 levels (3/3)", "Win a level with three stars (1/1)",
          "Collect four cards in a row (1/1)", "Buy extra cards (1/1)", "Use a wild card (1/1)",
          "Complete all other tasks (5/5)"},
         {S::Complete, S::Complete, S::Complete, S::Complete, S::Complete, S::Complete}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCounters(c.counters);
        showMap();
        TaskDialog* dialog = openTasks();
        ASSERT_NE(dialog, nullptr);
        // Asserted before the loop, which indexes the list by position and expects position 0 to
        // hold task 1.
        ASSERT_EQ(dialog->list()->itemCount(), 6u);
        EXPECT_EQ(dialog->list()->itemMargin(), 9.0f);
        for (int id = 1; id <= 6; ++id) {
            SCOPED_TRACE("task " + std::to_string(id));
            EXPECT_EQ(dialog->list()->item(static_cast<std::size_t>(id - 1))->tag(), id);
            EXPECT_EQ(description(dialog, id), c.des[id - 1]);
            EXPECT_EQ(stateOf(dialog, id), c.state[id - 1]);
        }
    }
}

TEST_F(TaskDialogTest, TheRewardsShowTheirKind) {
    TaskDialog* dialog = openTasks();
    ASSERT_NE(dialog, nullptr);
    const auto& table = *swCsvMgr::CreateInstance()->GetCsvdailytask();
    // Task 1 pays gold, so its place serves as the baseline. A wild card reward hides its number
    // and sits 60 further right.
    const float goldX = leveldialog::findPart(item(dialog, 1), "reward")->position().x;
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE("task " + std::to_string(id));
        engine::Node* reward = leveldialog::findPart(item(dialog, id), "reward");
        auto* picture = dynamic_cast<engine::ImageView*>(reward);
        ASSERT_NE(picture, nullptr);
        engine::Node* num = leveldialog::findPart(reward, "num");
        const bool wild = table.Getreward_type(id) == 2;
        EXPECT_EQ(shown(num), !wild);
        // The amount is filled in even where the number is hidden.
        EXPECT_EQ(textOf(num), std::to_string(table.Getreward_num(id)));
        if (wild) {
            EXPECT_EQ(picture->picture().name(), "wildcard_1.png");
            EXPECT_FLOAT_EQ(reward->position().x, goldX + 60);
        } else {
            EXPECT_FLOAT_EQ(reward->position().x, goldX);
        }
    }
}

TEST_F(TaskDialogTest, AFinishedTaskPaysOnceIsMarkedTakenAndTheMapMarkFollows) {
    engine::Settings::instance().setInt("Coin_Save", 100);
    setCounters({3, 0, 0, true, false}); // tasks 1 (300 gold) and 4 (1 wild card) complete
    ASSERT_TRUE(TaskData::getTaskNeedTip());
    showMap();
    EXPECT_TRUE(mapTipShown());
    const int wild = UserData::getInstance()->getWildPoker();
    TaskDialog* dialog = openTasks();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(stateOf(dialog, 1), State::Complete);
    ASSERT_EQ(stateOf(dialog, 4), State::Complete);

    tap(item(dialog, 1));
    // The stored balance goes from 100 to 400 with the tap, while the map's counter is checked
    // further down and still reads 100.
    EXPECT_EQ(Coin::getGold(), 400) << "paid at once";
    EXPECT_TRUE(taskData().getRewardedTask(1));
    EXPECT_EQ(stateOf(dialog, 1), State::Taken);
    EXPECT_TRUE(TaskData::getTaskNeedTip()) << "task 4 is still to take";
    EXPECT_EQ(effectPlays("sound/ev_button_click.mp3"), 1u);
    // A second press on the taken item, and the handler called straight, pay nothing more.
    tap(item(dialog, 1));
    // Calling the handler directly passes by the item's disabled touch, so this checks that the
    // handler itself refuses a task already taken. The same call on task 2 checks that it refuses
    // one not finished.
    dialog->taskReceiveTouch(*dynamic_cast<engine::Widget*>(item(dialog, 1)),
                             engine::TouchPhase::Ended);
    EXPECT_EQ(Coin::getGold(), 400);
    // Nor does an item still in progress.
    dialog->taskReceiveTouch(*dynamic_cast<engine::Widget*>(item(dialog, 2)),
                             engine::TouchPhase::Ended);
    EXPECT_EQ(Coin::getGold(), 400);
    EXPECT_FALSE(taskData().getRewardedTask(2));

    const std::string counter = "SectionScene/head/goldback/num";
    driver->advance(1.9f);
    EXPECT_EQ(textOf(driver->find(counter)), "100") << "the coins are still flying";
    // The two advances put a look on either side of the coins' arrival, about two seconds after
    // the tap.
    driver->advance(0.2f);
    EXPECT_EQ(textOf(driver->find(counter)), "400");

    tap(item(dialog, 4));
    EXPECT_EQ(UserData::getInstance()->getWildPoker(), wild + 1);
    EXPECT_EQ(Coin::getGold(), 400);
    EXPECT_EQ(stateOf(dialog, 4), State::Taken);
    EXPECT_FALSE(TaskData::getTaskNeedTip()) << "the last untaken reward is taken";

    tap(leveldialog::findPart(dialog, "btn_close"));
    driver->advance(0.4f);
    EXPECT_EQ(driver->runningScene()->childByName("TaskDialog"), nullptr);

    // A new map has no mark; the reopened dialog shows both as taken.
    map = nullptr;
    showMap();
    EXPECT_FALSE(mapTipShown());
    dialog = openTasks();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stateOf(dialog, 1), State::Taken);
    EXPECT_EQ(stateOf(dialog, 4), State::Taken);
    EXPECT_EQ(stateOf(dialog, 6), State::InProgress);
    // Taking a reward does not undo the progress: tasks 1 and 4 are taken and still count as two
    // of five.
    EXPECT_EQ(description(dialog, 6), "Complete all other tasks (2/5)");
}

// The red dots of the open map follow a reward taken at once, not only on the next map.
TEST_F(TaskDialogTest, TheOpenMapsMarksGoAsTheRewardsAreTaken) {
    // Finds the node anew on each call, so it reports the mark as it is at that moment.
    const auto signInTip = [this] {
        return shown(driver->find("SectionScene/menupanel/btn_signin/tip"));
    };
    {
        SCOPED_TRACE("today's sign-in taken");
        startDayAfter(1); // day 2: a wild card, so no coin flight
        showMap();
        auto* sign = dialogOnMap<SignInDialog>("SignInDialog");
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(signInTip());
        driver->advance(0.5f);
        tap(under(sign, "btn_signin"));
        EXPECT_FALSE(signInTip());
        // Looks again later, in case something that runs after the tap brings the mark back.
        driver->advance(1.0f);
        EXPECT_FALSE(signInTip());
        driver->pressKey(engine::KeyCode::Back); // the wheel that follows
    }
    {
        SCOPED_TRACE("the last finished task taken");
        setCounters({3, 0, 0, true, false}); // tasks 1 and 4 complete
        ASSERT_TRUE(TaskData::getTaskNeedTip());
        // The map was already up when the counters changed, so its marks are refreshed by hand
        // before they are checked.
        map->updataTips();
        TaskDialog* dialog = openTasks();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(mapTipShown());
        tap(item(dialog, 4));
        EXPECT_TRUE(mapTipShown()) << "task 1 is still to take";
        tap(item(dialog, 1));
        EXPECT_FALSE(mapTipShown());
    }
}

// The map's counter changes only when the coin flight is over, but here the dialog is gone after
// 0.4. The refresh must therefore not depend on the dialog still being there; by 2.4 the counter
// has to read 300.
TEST_F(TaskDialogTest, ClosingRightAfterAGoldRewardStillRefreshesTheMapsCounter) {
    engine::Settings::instance().setInt("Coin_Save", 0);
    setCounters({0, 1, 0, false, false}); // task 2: 300 gold
    TaskDialog* dialog = openTasks();
    ASSERT_NE(dialog, nullptr);
    tap(item(dialog, 2));
    tap(leveldialog::findPart(dialog, "btn_close"));
    driver->advance(0.4f);
    ASSERT_EQ(driver->runningScene()->childByName("TaskDialog"), nullptr);
    driver->advance(2.0f);
    EXPECT_EQ(textOf(driver->find("SectionScene/head/goldback/num")), "300");
    EXPECT_EQ(Coin::getGold(), 300);
}

TEST_F(TaskDialogTest, DescriptionsReadInTheThreeLanguages) {
    std::string country;
    // Captures country by reference, so assigning it in the loop changes the host's answer without
    // registering a new handler.
    host->registerHandler(
        AdvUtil::kActivityClass, "getCurrentCountry", "()Ljava/lang/String;",
        [&](std::span<const engine::HostValue>) { return engine::HostValue(country); });
    setCounters({2, 0, 0, false, false});
    // Both Chinese rows set the same language; only the country decides between simplified text
    // for CN and traditional for TW.
    const struct {
        engine::Language language;
        const char* country;
        const char* task1;
        const char* task6;
    } cases[] = {
        {engine::Language::English, "", "Win 3 levels (2/3)", "Complete all other tasks (0/5)"},
        {engine::Language::Chinese, "CN", "赢得3个关卡（2/3）", "完成其他所有任务（0/5）"},
        {engine::Language::Chinese, "TW", "贏得3個關卡（2/3）", "完成其他所有任務（0/5）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        engine::Device::setLanguageOverride(c.language);
        country = c.country;
        map = nullptr;
        showMap();
        TaskDialog* dialog = openTasks();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(description(dialog, 1), c.task1);
        EXPECT_EQ(description(dialog, 6), c.task6);
    }
    // Set back because the other tests compare English text.
    engine::Device::setLanguageOverride(engine::Language::English);
}

// A plain %d takes the next value, while a numbered one picks by position from 1 and does not move
// that sequence: with 1, 2, 3 the pattern "%3$d before %1$d, then %d" ends in 1, not in 2.
// Placeholders without a matching value and other conversions stay as written, and %% becomes one
// percent sign.
TEST(TaskTextTest, TableTextIsFilledWithoutBeingAFormat) {
    const struct {
        const char* pattern;
        std::vector<int> values;
        const char* expected;
    } cases[] = {
        {"Win %d levels (%d/%d)", {3, 2, 3}, "Win 3 levels (2/3)"},
        {"100%% done %d", {7}, "100% done 7"},
        {"too few %d %d", {1}, "too few 1 %d"},
        {"%s and %n stay as written %d", {4}, "%s and %n stay as written 4"},
        {"trailing %", {1}, "trailing %"},
        {"no numbers", {1, 2}, "no numbers"},
        {"Use a wild card (%2$d/%3$d)", {1, 0, 1}, "Use a wild card (0/1)"},
        {"%3$d before %1$d, then %d", {1, 2, 3}, "3 before 1, then 1"},
        {"%4$d is past the numbers", {1, 2, 3}, "%4$d is past the numbers"},
        {"%0$d and %$d and %2$s stay", {1, 2}, "%0$d and %$d and %2$s stay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string got;
        // A braced list has its length fixed in the source, so the vector's size picks the call.
        // The default branch reads three values; a longer row would lose the rest and an empty one
        // would read out of bounds.
        switch (c.values.size()) {
        case 1:
            got = tasktext::fill(c.pattern, {c.values[0]});
            break;
        case 2:
            got = tasktext::fill(c.pattern, {c.values[0], c.values[1]});
            break;
        default:
            got = tasktext::fill(c.pattern, {c.values[0], c.values[1], c.values[2]});
            break;
        }
        EXPECT_EQ(got, c.expected);
    }
    // 40 three-byte characters: cut to 33 whole ones (99 bytes), never mid-character.
    std::string wide;
    for (int i = 0; i < 40; ++i) {
        wide += "赢";
    }
    // The 40 characters take 120 bytes, and 33 of them fill the limit of 99 exactly.
    EXPECT_EQ(tasktext::fill(wide, {}), wide.substr(0, 99));
    // The leading letter shifts the boundary: 1 + 96 bytes make 97, and one more character would
    // end at 100, so the cut comes two bytes short of the limit.
    EXPECT_EQ(tasktext::fill("a" + wide, {}), "a" + wide.substr(0, 96));
    EXPECT_EQ(tasktext::fill(std::string(120, 'x'), {}), std::string(99, 'x'));
}

} // namespace
