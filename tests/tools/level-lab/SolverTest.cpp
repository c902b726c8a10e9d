/*
 * Checks the solver's answers against results found in other ways. Small hand-built deals have
 * answers that can be worked out on paper, and random deals are compared with every line played
 * out on the real CardGame. Where a best line is returned, Solver::replay must give the score the
 * search claimed for it. The last test leaves the solver aside and compares unmatchedCards from
 * RunBound with a matching computed here.
 */
#include "tools/level-lab/Solver.h"

#include "game/PokerFace.h"
#include "game/ScoreTables.h"
#include "game/model/CardGame.h"
#include "tools/level-lab/RunBound.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// `covers` holds the ids of the cards that lie on this one and must go first, not of those beneath
// it. Moves name cards by layout position instead, so the card with id 1 is usually move index 0.
LayoutCard card(int id, int face, std::vector<int> covers = {}, int suit = Suit1) {
    LayoutCard c;
    c.id = id;
    c.face = face;
    c.suit = suit;
    c.covers = std::move(covers);
    return c;
}

// The stock top card first (the start card), as a player meets it.
Deal deal(std::vector<LayoutCard> layout, std::vector<int> stockTopFirst, int roll = 0) {
    Deal d;
    d.layout = std::move(layout);
    // Reversed because the back of the stock is its top: {Six, King} is stored as king, six, and
    // the six becomes the start card.
    for (auto face = stockTopFirst.rbegin(); face != stockTopFirst.rend(); ++face) {
        d.stock.push_back({*face, Suit2, roll, Suit4});
    }
    return d;
}

LevelRules rules(int threshold) {
    LevelRules r;
    r.section = 50;
    r.helpThreshold = threshold;
    r.stars = {1000, 2000, 3000};
    r.undoPrices = {10, 20, 30, 40};
    return r;
}

Solver::Result solve(const LevelRules& r, const Deal& d, bool best = true) {
    Solver::Options options;
    options.bestScore = best;
    return Solver::solve(r, d, options);
}

} // namespace

TEST(SolverTest, HandBuiltDealsWithKnownAnswers) {
    SCOPED_TRACE("winnable: the 7 on the start card 6, then the 8 it lay on");
    const Deal winnable = deal({card(1, Seven), card(2, Eight, {1})}, {Six, King});
    const Solver::Result won = solve(rules(10), winnable);
    EXPECT_TRUE(won.winnable);
    EXPECT_EQ(won.line,
              (std::vector<Solver::Move>{{Solver::Move::Collect, 0}, {Solver::Move::Collect, 1}}));
    // The first card of a run pays 100 and the second 150; the king left in the stock adds 500,
    // which makes 750.
    EXPECT_EQ(won.bestScore, 100 + 150 + 500) << "one stock card left";
    EXPECT_TRUE(won.scoreExact);

    SCOPED_TRACE("unwinnable: no card of the stock is a neighbour of the 9");
    const Deal stuck = deal({card(1, Nine)}, {Six, Two, Two});
    EXPECT_FALSE(solve(rules(10), stuck).winnable);

    SCOPED_TRACE("the same deal needs the stock help: the second dead draw becomes an 8");
    // The six is the start card and does not count as a dead draw. With a threshold of 2 the
    // second drawn two turns into an 8, and the 9 can go.
    const Solver::Result helped = solve(rules(2), deal({card(1, Nine)}, {Six, Two, Two, Two}));
    EXPECT_TRUE(helped.winnable);
    // A draw concerns no layout card, so its index is -1.
    EXPECT_EQ(helped.line,
              (std::vector<Solver::Move>{
                  {Solver::Move::Draw, -1}, {Solver::Move::Draw, -1}, {Solver::Move::Collect, 0}}));
    EXPECT_EQ(helped.bestScore, 100 + 500) << "the third two is left";
    EXPECT_FALSE(solve(rules(3), deal({card(1, Nine)}, {Six, Two, Two})).winnable)
        << "a threshold of three comes too late for two draws";
}

TEST(SolverTest, TheBestLineKeepsARunLongAndStockCardsLeft) {
    // Greedy play takes 7 then 8 and must draw for the 4 3 2; the best line waits: a draw to
    // the 5 first collects 4 3 2 in a run, then the 6 ... no: from the start card 6 the 7 8
    // run scores 250, and drawing the 5 then gives 4 3 2 (450): 700 and no stock left. From
    // the 5 first (a draw), 4 3 2 then nothing reaches 7 8 again without the last draw.
    const Deal d =
        deal({card(1, Seven), card(2, Eight), card(3, Four), card(4, Three), card(5, Two)},
             {Six, Five, Nine});
    const Solver::Result best = solve(rules(10), d);
    ASSERT_TRUE(best.winnable);
    ASSERT_TRUE(best.scoreExact);
    // Replaying the line ties the two results together: a correct score with a line that does not
    // earn it would fail here.
    EXPECT_EQ(Solver::replay(rules(10), d, best.line), best.bestScore);
    // The runs pay 100 + 150 and, after the draw, 100 + 150 + 200; with 500 for the nine the total
    // is 1200. Drawing the 5 at once and taking 4 3 2, then the nine with 8 7, also clears the
    // layout, but it empties the stock and ends at 700.
    EXPECT_EQ(best.bestScore, 250 + 450 + 500) << "7 8, draw the 5, 4 3 2, the 9 left";
}

TEST(SolverTest, ChallengeGoalsCanBeRequired) {
    LevelRules r = rules(10);
    r.challenge = true;
    // A red card then a black one: the 7 is black, the 8 red.
    r.goals = {ChallengeGoal(1, {{0, 0, 2}, {0, 0, 1}}, 100)};
    // From the six only the order 7, 8, 9 clears the layout, since the king is next to none of
    // them. The colours therefore have to come as black, red, black.
    const Deal d =
        deal({card(1, Seven, {}, Suit1), card(2, Eight, {}, Suit2), card(3, Nine, {}, Suit1)},
             {Six, King});
    Solver::Options options;
    options.bestScore = false;
    // Without requireGoals a win is enough, whatever the goals say. This shows that the deal
    // itself can be won before the goals are made a condition.
    EXPECT_TRUE(Solver::solve(r, d, options).winnable);
    options.requireGoals = true;
    const Solver::Result goals = Solver::solve(r, d, options);
    ASSERT_TRUE(goals.winnable) << "6 -> 7 black, 8 red, 9 black: the red 8 then the black 9";
    r.goals = {ChallengeGoal(1, {{0, 0, 2}, {0, 0, 2}}, 100)};
    // The same winning order still exists, but with requireGoals on, a win that misses the goal
    // does not count.
    EXPECT_FALSE(Solver::solve(r, d, options).winnable) << "no two red cards in a row";
}

// Every line of a small game, played through the game itself: whether any wins, and the
// best final score of those that do.
struct Exhaustive {
    bool winnable = false;
    int best = -1;
};
// Depth-first search in which each attempt works on its own copy, so a move never disturbs its
// siblings. It ends because an accepted move uses up a layout or a stock card. A won game is
// scored at once and not played on; a game that is stuck returns without touching `out`, so an
// unwinnable deal keeps `best` at -1.
void enumerate(const CardGame& game, Exhaustive& out) {
    if (game.won()) {
        out.winnable = true;
        out.best = std::max(out.best, game.score().score());
        return;
    }
    for (std::size_t i = 0; i < game.layout().size(); ++i) {
        CardGame next = game;
        if (next.collect(static_cast<int>(i)).refused == Refusal::None) {
            enumerate(next, out);
        }
    }
    CardGame next = game;
    if (next.draw().refused == Refusal::None) {
        enumerate(next, out);
    }
}

TEST(SolverTest, AgreesWithEveryLinePlayedOutOnSmallRandomDeals) {
    const unsigned seed = 20260101;
    // The standard fixes the sequence of mt19937 for a given seed, so the deals are the same on
    // every platform. Adding, removing or reordering calls to `random` changes all later deals,
    // and with them the number of winnable ones checked at the end.
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int winnable = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        // Three to seven layout cards, with two to six stock cards below, keep the number of lines
        // small enough to play them all.
        const int cards = 3 + static_cast<int>(random() % 5);
        std::vector<LayoutCard> layout;
        for (int i = 0; i < cards; ++i) {
            std::vector<int> covers;
            // A card can be covered only by cards with higher ids. This rules out cycles, in which
            // cards would block each other for good, and leaves the last card always free.
            for (int j = i + 1; j < cards; ++j) {
                if (random() % 3 == 0) {
                    covers.push_back(j + 1);
                }
            }
            layout.push_back(card(i + 1, static_cast<int>(random() % 13) + 1, covers));
        }
        std::vector<int> stock;
        const int stockCount = 2 + static_cast<int>(random() % 5);
        for (int i = 0; i < stockCount; ++i) {
            stock.push_back(static_cast<int>(random() % 13) + 1);
        }
        const Deal d = deal(layout, stock, static_cast<int>(random() % 1000));
        const LevelRules r = rules(1 + static_cast<int>(random() % 3));

        LevelRules plain = r;
        plain.levelTwoUnlocked = false;
        // Played with levelTwoUnlocked off, while the solver below gets `r`, in which that flag
        // keeps its default.
        CardGame game(plain, d, [] { return 0; });
        game.start();
        Exhaustive all;
        enumerate(game, all);

        const Solver::Result result = solve(r, d);
        ASSERT_EQ(result.winnable, all.winnable);
        if (all.winnable) {
            ++winnable;
            ASSERT_TRUE(result.scoreExact);
            EXPECT_EQ(result.bestScore, all.best);
            EXPECT_EQ(Solver::replay(r, d, result.line), all.best) << "the line scores it";
        }
    }
    // Guards the test itself: if nearly all 150 deals had the same answer, a solver that always
    // gave that answer would hardly be caught.
    EXPECT_GT(winnable, 20) << "the cases cover both answers";
    EXPECT_LT(winnable, 140);
}

TEST(RunBoundTest, TheRingFlowMatchesEveryPairing) {
    // Brute force: the largest number of successors that distinct predecessors of a
    // neighbouring rank can take, by trying every assignment on small counts.
    const unsigned seed = 77;
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 300; ++round) {
        RankCounts successors{};
        RankCounts predecessors{};
        std::vector<int> cards;
        std::vector<int> preds;
        for (int k = 0; k < 5; ++k) {
            const int rank = static_cast<int>(random() % 13) + 1;
            // The counts are indexed by the rank itself, 1 to 13, so entry 0 stays at zero.
            ++successors[static_cast<std::size_t>(rank)];
            cards.push_back(rank);
        }
        for (int k = 0; k < 6; ++k) {
            const int rank = static_cast<int>(random() % 13) + 1;
            ++predecessors[static_cast<std::size_t>(rank)];
            preds.push_back(rank);
        }
        // Maximum bipartite matching by augmenting paths.
        std::vector<int> owner(preds.size(), -1);
        int matched = 0;
        for (std::size_t c = 0; c < cards.size(); ++c) {
            // Fresh for each card but shared by the whole recursion below it: a predecessor is
            // tried once per search, which keeps the recursion from circling.
            std::vector<bool> seen(preds.size(), false);
            std::function<bool(std::size_t)> augment = [&](std::size_t card) {
                for (std::size_t p = 0; p < preds.size(); ++p) {
                    const int diff = std::abs(preds[p] - cards[card]);
                    // Ranks form a ring: ace and king differ by 12 and are neighbours too.
                    if ((diff == 1 || diff == 12) && !seen[p]) {
                        seen[p] = true;
                        // A taken predecessor can still be won if its holder finds another. With
                        // cards 5, 7 and predecessors 6, 4, the 5 first takes the 6; the 7 then
                        // asks for the 6, the 5 moves to the 4, and both are matched.
                        if (owner[p] < 0 || augment(static_cast<std::size_t>(owner[p]))) {
                            owner[p] = static_cast<int>(card);
                            return true;
                        }
                    }
                }
                return false;
            };
            matched += augment(c) ? 1 : 0;
        }
        // Of the five cards, those left out of a largest matching are the ones the bound must
        // report.
        ASSERT_EQ(unmatchedCards(successors, predecessors), 5 - matched) << "round " << round;
    }
}
