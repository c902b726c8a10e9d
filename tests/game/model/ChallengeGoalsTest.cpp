/*
 * Feeds cards by face and suit to goals made of ordered steps and checks how far each run gets. A
 * single goal is fed directly first; then a set of goals takes the same cards, with breakRuns
 * standing for a draw. Progress is kept between feeds, so the order of the calls matters.
 */
#include "ModelFixture.h"

using namespace model_test;

namespace {

// A zero face or colour in a step accepts any; colour 1 is black (Suit1, Suit3) and 2 is red
// (Suit2, Suit4).
ChallengeGoal fiveThenRed() {
    return {1, {{Five, 0, 0}, {0, 0, 2}}, 100};
}
ChallengeGoal blackThenFive() {
    return {2, {{0, 0, 1}, {Five, 0, 0}}, 150};
}

} // namespace

TEST(ChallengeGoalsTest, AGoalCountsOnlyAnUnbrokenRunOfMatchingCards) {
    SCOPED_TRACE("a 5 and then a red card meet it");
    ChallengeGoal goal = fiveThenRed();
    goal.feed(Five, Suit1);
    goal.feed(Nine, Suit2);
    EXPECT_TRUE(goal.met());

    SCOPED_TRACE("a 5 followed by a black card resets it");
    goal = fiveThenRed();
    goal.feed(Five, Suit1);
    goal.feed(Nine, Suit3);
    EXPECT_EQ(goal.progress(), 0);

    SCOPED_TRACE("a missing card is not tried against the first step again");
    ChallengeGoal other = blackThenFive();
    other.feed(Three, Suit1);
    // The black 9 misses step two but would fit step one, so a retry would leave progress at 1.
    other.feed(Nine, Suit3);
    EXPECT_EQ(other.progress(), 0);
    other.feed(Five, Suit2);
    EXPECT_EQ(other.progress(), 0);
}

TEST(ChallengeGoalsTest, PlayFeedsTheOpenGoalsUntilAllAreMet) {
    ChallengeGoals goals(true, {fiveThenRed(), blackThenFive()});
    EXPECT_EQ(goals.feed(Five, Suit1).fed, (std::vector<int>{1, 2}));
    goals.breakRuns();
    EXPECT_EQ(goals.progress(), (std::vector<int>{0, 0})) << "a draw breaks every run";
    goals.feed(Five, Suit1);
    goals.feed(Four, Suit2); // goal 1 met; goal 2 broke on the red 4
    EXPECT_TRUE(goals.goals()[0].met());
    // The black 4 puts goal 2 at one step, and only its id comes back.
    EXPECT_EQ(goals.feed(Four, Suit1).fed, (std::vector<int>{2})) << "a met goal is not fed";
    goals.breakRuns();
    EXPECT_TRUE(goals.goals()[0].met()) << "a draw leaves a met goal alone";
    goals.feed(Four, Suit1);
    const ChallengeGoals::Feeding last = goals.feed(Five, Suit2);
    EXPECT_TRUE(last.completedAll);
    EXPECT_TRUE(goals.complete());
    EXPECT_TRUE(goals.feed(Six, Suit1).fed.empty()) << "complete goals are fed no more";
    EXPECT_EQ(goals.award(), 250);

    ChallengeGoals normal(false, {fiveThenRed()});
    EXPECT_TRUE(normal.feed(Five, Suit1).fed.empty());
    EXPECT_TRUE(normal.goals().empty());
}
