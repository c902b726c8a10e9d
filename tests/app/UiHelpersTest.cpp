/*
 * Checks the small interface effects: counting labels, gliding bars, toasts, flying coins and
 * texts by language. Most tests start an effect on a node of one running scene and step the
 * driver, since effects are actions that move only with its time. Step sizes and end values are
 * compared exactly, while timed events are checked shortly before and after they are due. Several
 * tests also look at action and reference counts, to show that effects replace each other and let
 * go of what they hold.
 */
#include "app/UiHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Random.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/app/ShellFixture.h"

#include <cmath>

namespace {

class UiHelpersTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The scene starts with one child, the base layer, which the child counts further down
        // include.
        scene = sceneWith(BaseScene::create());
        driver->director().runFirstScene(scene);
    }

    // The label joins the running scene, because actions on a node outside it would not advance.
    engine::TextAtlas* label(const char* text) {
        engine::TextAtlas* atlas = engine::TextAtlas::create();
        atlas->setText(text);
        scene->addChild(atlas);
        return atlas;
    }

    // The label's values, one per 0.01 s step, until the effect stops (or `limit` steps).
    std::vector<int> countValues(engine::TextAtlas* atlas, int limit = 2000) {
        std::vector<int> values;
        // The loop ends when the label has no action left, so another action on the same label
        // would keep it going up to the limit. 2000 steps are 20 s.
        for (int i = 0; i < limit && atlas->runningActionCount() > 0; ++i) {
            driver->step(0.01f);
            values.push_back(std::atoi(atlas->text().c_str()));
        }
        return values;
    }

    engine::Scene* scene = nullptr;
};

// The step depends on the distance left: 411 above 1000, 111 above 200, 11 above 20, then 1. From
// 0 to 2500 that is four steps to 1644, six to 2310, sixteen to 2486 and fourteen single ones.
TEST_F(UiHelpersTest, CountingUpReachesTheTargetInShrinkingStepsAndStops) {
    engine::TextAtlas* atlas = label("0");
    showGoldEffectFun(atlas, 2500);
    const std::vector<int> values = countValues(atlas);
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(atlas->runningActionCount(), 0u);
    EXPECT_EQ(values.front(), 411);
    // The last step finds the target and only shows it again.
    EXPECT_EQ(values[values.size() - 2], 2500);
    EXPECT_EQ(values.back(), 2500);
    EXPECT_EQ(atlas->text(), "2500");
    int previous = 0;
    // Leaves out the last value, which repeats the target and would be a step of 0.
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const int expectedStep = previous < 1500   ? 411
                                 : previous < 2300 ? 111
                                 : previous < 2480 ? 11
                                                   : 1;
        ASSERT_EQ(values[i] - previous, expectedStep) << "from " << previous;
        previous = values[i];
    }
}

TEST_F(UiHelpersTest, CountingDownSnapsToTheTargetWithinTen) {
    struct DownCase {
        const char* from;
        std::vector<int> shown;
    };
    // From 520 the distance is 30, so the first step is 11. At 509 it is 19 and single steps
    // follow, until 500 is 10 away and jumps to 490.
    std::vector<int> from520{509, 508, 507, 506, 505, 504, 503, 502, 501, 500, 490};
    // 500 and 495 start within ten of the target, so a single step shows 490 and ends the effect.
    // Counting down does not show the target twice.
    const DownCase cases[] = {{"500", {490}}, {"520", from520}, {"495", {490}}};
    for (const DownCase& c : cases) {
        SCOPED_TRACE(c.from);
        engine::TextAtlas* atlas = label(c.from);
        showGoldEffectFun(atlas, 490);
        EXPECT_EQ(countValues(atlas), c.shown);
    }
    engine::TextAtlas* far = label("1000");
    showGoldEffectFun(far, 490);
    const std::vector<int> values = countValues(far);
    // 510 away falls in the 111 band: 1000 - 111 = 889.
    EXPECT_EQ(values.front(), 889);
    EXPECT_EQ(values.back(), 490);
}

TEST_F(UiHelpersTest, ASecondCountOnTheSameLabelReplacesTheFirst) {
    engine::TextAtlas* atlas = label("0");
    showGoldEffectFun(atlas, 2500);
    // Lets the first count get well under way towards 2500, so the new target of 100 lies in the
    // other direction.
    driver->stepFrames(3);
    // An unrelated action on the label survives.
    atlas->runAction(engine::actions::delay(10.0f));
    showGoldEffectFun(atlas, 100);
    // The delay and the new count. Three would mean the first count was still running, one that
    // the delay was lost with it.
    EXPECT_EQ(atlas->runningActionCount(), 2u);
    ASSERT_NE(atlas->actionByTag(kEffectActionTag), nullptr);
    int last = std::atoi(atlas->text().c_str());
    for (int i = 0; i < 50 && atlas->text() != "100"; ++i) {
        driver->step(0.01f);
        const int now = std::atoi(atlas->text().c_str());
        // The value may only fall. A leftover first count would push it up again.
        ASSERT_LE(now, last);
        last = now;
    }
    EXPECT_EQ(atlas->text(), "100");
}

TEST_F(UiHelpersTest, TheProgressBarGlidesFastFarOffAndSlowNearItsTarget) {
    engine::LoadingBar* bar = engine::LoadingBar::create();
    scene->addChild(bar);
    bar->setPercent(10);
    showLoadingbarEffectFun(bar, 60);
    std::vector<float> up;
    for (int i = 0; i < 5; ++i) {
        driver->step(0.01f);
        up.push_back(bar->percent());
    }
    // These values are multiples of 0.5 and exact in float, so they can be compared directly. The
    // last full step of 5.5 starts at 32, 28 short of the target.
    EXPECT_EQ(up, (std::vector<float>{15.5f, 21, 26.5f, 32, 37.5f}));
    driver->step(0.01f);
    // At 37.5 the bar is 22.5 short, and the step drops to 0.5.
    EXPECT_FLOAT_EQ(bar->percent(), 38);
    driver->advance(1.0f);
    EXPECT_FLOAT_EQ(bar->percent(), 60);
    // It keeps holding the target rather than ending.
    EXPECT_NE(bar->actionByTag(kEffectActionTag), nullptr);
    // Moves the bar from outside while the effect still runs: 30 away again, it is pulled back in
    // full steps, to 35.5.
    bar->setPercent(30);
    driver->step(0.01f);
    EXPECT_FLOAT_EQ(bar->percent(), 35.5f);

    bar->setPercent(90);
    showLoadingbarEffectFun(bar, 60);
    std::vector<float> down;
    for (int i = 0; i < 4; ++i) {
        driver->step(0.01f);
        down.push_back(bar->percent());
    }
    // The same rule downwards: 84.5 is 24.5 away and still takes 5.5, while 79 is 19 away and
    // takes 0.5.
    EXPECT_EQ(down, (std::vector<float>{84.5f, 79, 78.5f, 78}));
    driver->advance(0.2f);
    EXPECT_FLOAT_EQ(bar->percent(), 60);
    // The first effect does not end by itself, so a count of 1 shows that the second call replaced
    // it.
    EXPECT_EQ(bar->runningActionCount(), 1u);
}

TEST_F(UiHelpersTest, AToastSitsOnItsParentForThreeSecondsAndANewOneReplacesIt) {
    engine::Node* parent = engine::Panel::create({400, 300});
    scene->addChild(parent);
    toastLayer(parent, "Not enough gold!");
    auto* first = dynamic_cast<engine::Panel*>(parent->childByName(kToastName));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localZOrder(), 100);
    // The middle of the 400 by 300 parent.
    EXPECT_FLOAT_EQ(first->position().x, 200);
    EXPECT_FLOAT_EQ(first->position().y, 150);
    EXPECT_EQ(first->anchorPoint().x, 0.5f);
    EXPECT_EQ(first->backgroundColor().r, 0);
    EXPECT_EQ(first->backgroundOpacity(), 128);
    ASSERT_EQ(first->childCount(), 1u);
    auto* text = dynamic_cast<engine::Text*>(first->children().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Not enough gold!");
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_GT(text->contentSize().width, 0);
    // The panel is sized from its text, with 20 added to the width and 10 to the height, so the
    // text must be measured first.
    EXPECT_FLOAT_EQ(first->contentSize().width, text->contentSize().width + 20);
    EXPECT_FLOAT_EQ(first->contentSize().height, text->contentSize().height + 10);
    EXPECT_FLOAT_EQ(text->position().x, first->contentSize().width / 2);

    // Holds the first toast, which would otherwise be gone after its removal and could not be
    // asked for its parent.
    engine::Ref<engine::Node> old(first);
    driver->advance(1.0f);
    toastLayer(parent, "Second");
    EXPECT_EQ(old->parent(), nullptr);
    engine::Node* second = parent->childByName(kToastName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(parent->childCount(), 1u);

    // Counts from the second toast's own start. By now 3.99 s have passed since the first, so a
    // timer left over from it would show here.
    driver->advance(2.99f);
    EXPECT_EQ(parent->childByName(kToastName), second);
    EXPECT_EQ(second->opacity(), 255);
    // 3.09 s after the start the fade is under way, and at 3.24 s the toast is gone.
    driver->advance(0.1f);
    EXPECT_LT(second->opacity(), 255);
    // The text fades with its panel.
    EXPECT_LT(second->children().front()->displayedOpacity(), 255);
    driver->advance(0.15f);
    EXPECT_EQ(parent->childByName(kToastName), nullptr);
}

TEST_F(UiHelpersTest, CoinsArriveOneByOneFromTwoPointZeroSixSeconds) {
    // The coins start at random offsets; a fixed seed makes the run repeatable.
    engine::seedRandom(7);
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addAtlas("GameUI/ui.atlas.json"));
    const engine::Vec2 from{100, 100};
    const engine::Vec2 to{600, 1200};
    int arrivals = 0;
    // The call belongs to the first coin's arrival, not the last. It runs after that coin's
    // removal and sound, and the other four arrive without it.
    showGoldEffectCallFun(from, to, [&] {
        ++arrivals;
        // Coin 1 has been removed and its sound played already.
        EXPECT_EQ(scene->childByTag(1), nullptr);
        EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), 1u);
    });
    for (int tag = 1; tag <= 5; ++tag) {
        engine::Node* coin = scene->childByTag(tag);
        ASSERT_NE(coin, nullptr) << tag;
        EXPECT_NE(dynamic_cast<engine::Sprite*>(coin), nullptr);
        // The coins exist at once but start invisible; 0.2 s later the first is fully shown.
        EXPECT_EQ(coin->opacity(), 0);
        EXPECT_GE(coin->position().x, from.x - 30);
        EXPECT_LE(coin->position().x, from.x - 20);
        EXPECT_GE(coin->position().y, from.y - 30);
        EXPECT_LE(coin->position().y, from.y - 20);
    }
    driver->advance(0.2f);
    EXPECT_EQ(scene->childByTag(1)->opacity(), 255);

    // Arrivals at 2.06, 2.12, 2.18, 2.24 and 2.30 s.
    driver->advance(1.85f);
    const engine::Vec2 near = scene->childByTag(1)->position();
    EXPECT_LT(std::abs(near.x - to.x) + std::abs(near.y - to.y), 5);
    for (int coin = 1; coin <= 5; ++coin) {
        SCOPED_TRACE(coin);
        EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), static_cast<std::size_t>(coin - 1));
        EXPECT_NE(scene->childByTag(coin), nullptr);
        // Each round starts 0.01 s before an arrival and this step goes 0.01 s past it. Another
        // 0.04 s lead to 0.01 s before the next, so the coins' spacing of 0.06 s is checked too.
        driver->advance(0.02f);
        EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), static_cast<std::size_t>(coin));
        EXPECT_EQ(scene->childByTag(coin), nullptr);
        driver->advance(0.04f);
    }
    EXPECT_EQ(arrivals, 1);
}

TEST_F(UiHelpersTest, WithoutTheCoinPictureTheFlightStillEndsWithItsCall) {
    // Takes away the pictures; the coins must still fly, since the callback depends on their
    // arrival.
    engine::SpriteFrameCache::instance().removeAll();
    int arrivals = 0;
    showGoldEffectCallFun({100, 100}, {500, 500}, [&] { ++arrivals; });
    // The base layer and five coins.
    EXPECT_EQ(scene->childCount(), 6u);
    driver->advance(2.05f);
    EXPECT_EQ(arrivals, 0);
    driver->advance(0.02f);
    EXPECT_EQ(arrivals, 1);
    // 2.57 s in total, past the last arrival at 2.30 s, which leaves only the base layer.
    driver->advance(0.5f);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), 5u);
}

TEST_F(UiHelpersTest, CoinsGoWithTheirSceneAndTheirCallbackThenNeverRuns) {
    int arrivals = 0;
    // The callback owns what it captures; the coins' actions release it with the scene.
    engine::Ref<engine::Node> owned(engine::Node::create());
    showGoldEffectCallFun({100, 100}, {500, 500}, [&arrivals, owned] { ++arrivals; });
    driver->advance(1.0f);
    // One reference is held here and one by the callback's copy, so exactly one copy is alive
    // during the flight.
    EXPECT_EQ(owned->referenceCount(), 2);
    driver->director().replaceScene(sceneWith(BaseScene::create()));
    // Three seconds in all, more than the flight needs, so a surviving action would have made its
    // call by now.
    driver->advance(2.0f);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), 0u);
    EXPECT_EQ(owned->referenceCount(), 1);
}

TEST_F(UiHelpersTest, CoinStartsStayInTheirBoxForAnySeed) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        showGoldEffect({300, 300}, {0, 0});
        for (int tag = 1; tag <= 5; ++tag) {
            engine::Node* coin = scene->childByTag(tag);
            ASSERT_NE(coin, nullptr);
            const float ox = coin->position().x - 300;
            const float oy = coin->position().y - 300;
            // The offsets are whole numbers, and 300 plus a small whole number is exact in float,
            // so the difference comes back without rounding.
            EXPECT_EQ(ox, std::floor(ox));
            EXPECT_TRUE(ox >= -30 && ox <= -20 && oy >= -30 && oy <= -20) << ox << ", " << oy;
            // The next seed uses the tags 1 to 5 again in the same scene; coins left behind could
            // be found in place of the new ones.
            coin->removeFromParent();
        }
    }
}

TEST_F(UiHelpersTest, TheRemoveCallTakesItsNodeOffItsParent) {
    // This reference keeps the node alive after the removal, so its parent can still be read.
    engine::Ref<engine::Node> node(engine::Node::create());
    scene->addChild(node.get());
    using namespace engine::actions;
    node->runAction(sequence({delay(0.1f), getRemoveCall()}));
    driver->advance(0.05f);
    EXPECT_EQ(node->parent(), scene);
    driver->advance(0.1f);
    EXPECT_EQ(node->parent(), nullptr);
    // Only the reference held here is left: the parent and the finished sequence have both let go.
    EXPECT_EQ(node->referenceCount(), 1);
}

TEST_F(UiHelpersTest, ChineseTextsFollowTheHostsCountryAskedOnEveryCall) {
    int asked = 0;
    std::string country;
    // The handler refers to local variables, so it must not be called after this test's body ends.
    host->registerHandler(AdvUtil::kActivityClass, "getCurrentCountry", "()Ljava/lang/String;",
                          [&](std::span<const engine::HostValue>) {
                              ++asked;
                              return engine::HostValue(country);
                          });
    EXPECT_EQ(getLanguageString(1), "Not enough gold!");
    // In English the text is found without asking for the country.
    EXPECT_EQ(asked, 0);

    engine::Device::setLanguageOverride(engine::Language::Chinese);
    struct CountryCase {
        const char* country;
        const char* text;
    };
    // Only the exact code "CN" gives simplified characters; the lower-case spelling, an empty
    // answer and other places give traditional ones.
    const CountryCase cases[] = {{"CN", "金币不足！"},
                                 {"TW", "金幣不足！"},
                                 {"HK", "金幣不足！"},
                                 {"", "金幣不足！"},
                                 {"cn", "金幣不足！"}};
    for (const CountryCase& c : cases) {
        country = c.country;
        EXPECT_EQ(getLanguageString(1), c.text) << c.country;
    }
    // Five calls, five queries: the answer is not kept, so a changed country takes effect with the
    // next text.
    EXPECT_EQ(asked, 5);

    // A host without the method: traditional Chinese, and the bridge says why.
    host->clear();
    EXPECT_EQ(getLanguageString(1), "金幣不足！");
    EXPECT_GE(loggedLines().size(), 1u);

    // A language other than English or Chinese gets the English text, and an id with no row gives
    // an empty string.
    engine::Device::setLanguageOverride(engine::Language::Other);
    EXPECT_EQ(getLanguageString(1), "Not enough gold!");
    EXPECT_EQ(getLanguageString(999999), "");
}

} // namespace
