/*
 * Drives the bot through card games to check how it decides. Each turn takes a view of a CardGame
 * with viewOf, hands it to GoodPlayer::choose and applies the returned move to the game, so the
 * player gets its knowledge from the view alone. One test plays two games in lockstep and requires
 * equal moves for as long as their views are equal. The other follows a single deal from
 * collecting through drawing to the end of the stock.
 */
#include "tools/level-lab/GoodPlayer.h"

#include "game/PokerFace.h"
#include "game/model/CardGame.h"
#include "tools/level-lab/PlayerView.h"

#include <gtest/gtest.h>

namespace {

// The layout sizes are compared first, so the loop below may index both views by the same
// position. A field that the player reads but this function skips would let two different views
// pass as equal, and the lockstep test would then blame the player for a justified difference.
bool sameView(const PlayerView& a, const PlayerView& b) {
    if (a.layout.size() != b.layout.size() || a.wasteFace != b.wasteFace ||
        a.stockCount != b.stockCount || a.wildsInStock != b.wildsInStock ||
        a.taskMarkers != b.taskMarkers || a.taskCombo != b.taskCombo || a.canDraw != b.canDraw) {
        return false;
    }
    for (std::size_t i = 0; i < a.layout.size(); ++i) {
        const PlayerView::Card& x = a.layout[i];
        const PlayerView::Card& y = b.layout[i];
        if (x.index != y.index || x.faceUp != y.faceUp || x.face != y.face || x.suit != y.suit ||
            x.coveredBy != y.coveredBy) {
            return false;
        }
    }
    return true;
}

// A pyramid of 10: rows of 4, 3, 2, 1 from the bottom; each card of a row lies on the two
// below it. The bottom row is face up; `hidden` gives the six face-down ranks.
Deal pyramid(const std::vector<int>& hidden, const std::vector<int>& stockTopFirst) {
    Deal d;
    const int bottom[] = {Four, Nine, Jack, Six};
    auto add = [&d](int id, int face, std::vector<int> covers) {
        LayoutCard c;
        c.id = id;
        c.face = face;
        // Spreads the suits over 1 to 4: id 1 gets 2, id 3 gets 4 and id 4 gets 1.
        c.suit = id % 4 + 1;
        c.covers = std::move(covers);
        d.layout.push_back(c);
    };
    // Ids: top 1; row 2: 2, 3; row 3: 4, 5, 6; bottom: 7, 8, 9, 10.
    add(1, hidden[0], {2, 3});
    add(2, hidden[1], {4, 5});
    add(3, hidden[2], {5, 6});
    add(4, hidden[3], {7, 8});
    add(5, hidden[4], {8, 9});
    add(6, hidden[5], {9, 10});
    for (int k = 0; k < 4; ++k) {
        add(7 + k, bottom[k], {});
    }
    // The back of `stock` is its top card, so the list is pushed in reverse and its first entry
    // ends up as the start card.
    for (auto face = stockTopFirst.rbegin(); face != stockTopFirst.rend(); ++face) {
        d.stock.push_back({*face, Suit1, 0, Suit1});
    }
    return d;
}

LevelRules rules() {
    LevelRules r;
    r.section = 40;
    r.helpThreshold = 3;
    r.stars = {1000, 2000, 3000};
    r.undoPrices = {10, 20, 30, 40};
    r.tasks = {{1, 5, TaskRow::Coins, 0, 100}};
    return r;
}

} // namespace

TEST(GoodPlayerTest, NeverUsesWhatItCannotSee) {
    // Two games that look the same at the start: the same face-up cards and start card, but
    // other face-down ranks and another stock.
    CardGame a(rules(), pyramid({2, 3, 12, 7, 8, 13}, {Ten, Two, King, Five, Eight, Three, Seven}),
               [] { return 0; });
    // Both stocks hold seven cards with the ten on top, because the view shows the stock count and
    // the start card; only what lies deeper may differ.
    CardGame b(rules(), pyramid({13, 6, 1, 5, 10, 2}, {Ten, Nine, Queen, Ace, Six, Jack, Two}),
               [] { return 0; });
    a.start();
    b.start();
    GoodPlayer playerA;
    GoodPlayer playerB;
    int sameMoves = 0;
    bool parted = false;
    // The views are compared before the players are asked, so equal moves are demanded only where
    // both players saw the same. From the ten only the nine or the jack can go, and neither
    // uncovers a card alone. The draw that follows turns up a two in one game and a nine in the
    // other, which parts the views after two shared moves.
    while (!a.over() && !b.over()) {
        const PlayerView viewA = viewOf(a);
        const PlayerView viewB = viewOf(b);
        if (!sameView(viewA, viewB)) {
            parted = true;
            break;
        }
        const GoodPlayer::Move moveA = playerA.choose(viewA);
        const GoodPlayer::Move moveB = playerB.choose(viewB);
        ASSERT_EQ(moveA.kind, moveB.kind) << "move " << sameMoves;
        ASSERT_EQ(moveA.layoutIndex, moveB.layoutIndex) << "move " << sameMoves;
        ++sameMoves;
        if (moveA.kind == GoodPlayer::Move::Collect) {
            ASSERT_EQ(a.collect(moveA.layoutIndex).refused, Refusal::None);
            ASSERT_EQ(b.collect(moveB.layoutIndex).refused, Refusal::None);
        } else if (moveA.kind == GoodPlayer::Move::Draw) {
            ASSERT_EQ(a.draw().refused, Refusal::None);
            ASSERT_EQ(b.draw().refused, Refusal::None);
        } else {
            break;
        }
    }
    EXPECT_GE(sameMoves, 2) << "the games looked alike for a while";
    EXPECT_TRUE(parted) << "and the hidden cards told them apart in the end";

    SCOPED_TRACE("the view holds no hidden rank");
    for (const PlayerView::Card& c : viewOf(a).layout) {
        if (!c.faceUp) {
            EXPECT_EQ(c.face, 0);
            EXPECT_EQ(c.suit, 0);
        }
    }
}

TEST(GoodPlayerTest, PlansTheLongestRunItCanSeeAndDrawsOnlyWithoutAMove) {
    // From the start card 10: the J alone, or the 9 then the 8 and the 7 (a run of three).
    Deal d;
    const int faces[] = {Jack, Nine, Eight, Seven, King};
    for (int k = 0; k < 5; ++k) {
        LayoutCard c;
        c.id = k + 1;
        c.face = faces[k];
        c.suit = Suit1;
        d.layout.push_back(c);
    }
    // The ten at the back is the start card; the two stays as the only card to draw.
    d.stock = {{Two, Suit1, 0, Suit1}, {Ten, Suit1, 0, Suit1}};
    CardGame game(rules(), d, [] { return 0; });
    game.start();
    GoodPlayer player;
    const GoodPlayer::Move first = player.choose(viewOf(game));
    EXPECT_EQ(first.kind, GoodPlayer::Move::Collect);
    // layoutIndex is a position in the layout, not an id: the nine stands at 1 and has id 2.
    EXPECT_EQ(first.layoutIndex, 1) << "the 9 starts the longer run";
    game.collect(1);
    game.collect(2);
    game.collect(3);
    // The jack and the king remain, and neither is next to the 7. The drawn two does not help them
    // either, so the last choice has no card to collect and none to draw.
    EXPECT_EQ(player.choose(viewOf(game)).kind, GoodPlayer::Move::Draw) << "nothing on the 7";
    game.draw();
    EXPECT_EQ(player.choose(viewOf(game)).kind, GoodPlayer::Move::End) << "the stock is empty";
}
