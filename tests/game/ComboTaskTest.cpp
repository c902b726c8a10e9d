#include "SceneFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/ScoreTables.h"
#include "progress/Coin.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 1;

// A run 7, 8, 9 lying open from the start card 6.
const std::vector<TestPlace> kRun = {
    {"1", 7, {200, 700}, 1, 0}, {"2", 8, {360, 700}, 1, 0}, {"3", 9, {520, 700}, 1, 0}};

std::vector<std::int32_t> thresholds() {
    return swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(kLevel);
}

} // namespace

class ScoreBarTest : public SceneTest {
protected:
    void play() {
        UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        writeLevel(kLevel, kRun);
        startAndDeal(kLevel);
    }
    [[nodiscard]] engine::Node& bar() const {
        engine::Node* node = m_scene->findNode("scorebg");
        EXPECT_NE(node, nullptr);
        return *node;
    }
    [[nodiscard]] float percent() const {
        auto* progress = dynamic_cast<engine::LoadingBar*>(bar().childByName("scoreprogress"));
        return progress != nullptr ? progress->percent() : -1;
    }
    [[nodiscard]] engine::ImageView* star(int i) const {
        return dynamic_cast<engine::ImageView*>(bar().childByName("star" + std::to_string(i)));
    }
    // "111" when all three stars show earned, "100" when only the first does.
    [[nodiscard]] std::string earned() const {
        std::string marks;
        for (int i = 1; i <= 3; ++i) {
            engine::ImageView* mark = star(i);
            marks += mark != nullptr && mark->picture().name() == "xingxing_1.png" ? '1' : '0';
        }
        return marks;
    }
};

TEST_F(ScoreBarTest, StartsEmptyWithTheStarsPlacedAtTheirThresholds) {
    const std::vector<std::int32_t> s = thresholds();
    ASSERT_EQ(s.size(), 3u);
    play();
    EXPECT_EQ(percent(), 0);
    EXPECT_EQ(earned(), "000");
    const float width = bar().contentSize().width;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(star(i), nullptr);
        EXPECT_NEAR(star(i)->position().x,
                    static_cast<float>(s[static_cast<std::size_t>(i - 1)]) /
                            (1.2f * static_cast<float>(s[2])) * width -
                        10,
                    0.01f)
            << "star " << i;
    }
}

// The score after one collect, as a step from the level's star thresholds.
enum class ScoreStep { BelowFirst, ExactlySecond, ExactlyThird, OneFifthAboveThird };

class ScoreBarStepTest : public ScoreBarTest, public testing::WithParamInterface<ScoreStep> {};

TEST_P(ScoreBarStepTest, FollowsTheScoreAcrossTheStarsAndStepsBackOnUndo) {
    const std::vector<std::int32_t> s = thresholds();
    ASSERT_EQ(s.size(), 3u);
    const int s3 = s[2];
    struct Case {
        int score;
        const char* stars;
        const char* starsAfterUndo; // one collect's 100 points lower
    };
    const Case cases[] = {{s[0] - 1, "000", "000"},
                          {s[1], "110", "100"},
                          {s3, "111", "110"},
                          {s3 * 6 / 5, "111", "111"}};
    const Case c = cases[static_cast<int>(GetParam())];
    // The bar spans to 1.2 × s3 = 6 × s3 / 5, so a score fills score × 500 / (6 × s3) percent.
    const auto expectedPercent = [s3](int score) { return std::min(100, score * 500 / (6 * s3)); };

    play();
    Coin::addGold(100000); // for the undo
    ASSERT_EQ(gameComboPoints(1), 100);
    const int before = c.score - gameComboPoints(1);
    m_scene->record()->setScore(before);
    tapCard(card(1));
    settle();
    ASSERT_EQ(m_scene->record()->getScore(), c.score);
    EXPECT_EQ(percent(), static_cast<float>(expectedPercent(c.score)));
    EXPECT_EQ(earned(), c.stars);

    m_driver->tapNode(*m_scene->findNode("undobtn"));
    m_driver->step();
    settle();
    ASSERT_EQ(m_scene->record()->getScore(), before);
    EXPECT_EQ(percent(), static_cast<float>(expectedPercent(before)));
    EXPECT_EQ(earned(), c.starsAfterUndo);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScoreBarStepTest,
                         testing::Values(ScoreStep::BelowFirst, ScoreStep::ExactlySecond,
                                         ScoreStep::ExactlyThird, ScoreStep::OneFifthAboveThird));
