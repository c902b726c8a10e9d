/*
 * Removes and puts back cards in a layout where a card stays face down while others lie on it.
 * Cards are addressed by index, but covers and the results of a removal hold ids. The list of
 * cards that lost a cover has to be kept from remove and handed to putBack, since the layout needs
 * it to restore them.
 */
#include "ModelFixture.h"

using namespace model_test;

TEST(LayoutCardsTest, CoversByIdOpenAndCloseCards) {
    // Card 7 lies on 2 and 3; card 9 lies on 2 as well; 4 lies on nothing.
    LayoutCards cards({card(2, Five, Suit1, {7, 9}), card(3, Six, Suit1, {7}), card(7, Eight),
                       card(9, Nine), card(4, Ten)});

    SCOPED_TRACE("the end of the deal opens the free cards only");
    EXPECT_EQ(cards.openFree(), (std::vector<int>{7, 9, 4}));
    EXPECT_EQ(cards.faceUpFaces(), (std::vector<int>{Eight, Nine, Ten}));

    SCOPED_TRACE("removing 7: both cards under it lose it; only 3 has nothing left on it");
    // Index 2 is the card with id 7. Card 2 still has 9 on it, so it loses a cover without
    // opening.
    LayoutCards::Removal removal = cards.remove(2);
    EXPECT_EQ(removal.lostCover, (std::vector<int>{2, 3}));
    EXPECT_EQ(removal.opened, (std::vector<int>{3}));
    EXPECT_EQ(cards.remaining(), 4);
    EXPECT_EQ(cards.card(0).covers, (std::vector<int>{9}));
    EXPECT_EQ(cards.indexOf(7), -1) << "a collected card is no longer in the layout";

    SCOPED_TRACE("putting 7 back closes 3 again and gives both their cover back");
    cards.putBack(2, removal.lostCover);
    EXPECT_TRUE(cards.card(2).faceUp);
    EXPECT_FALSE(cards.card(1).faceUp);
    // The cover returns at the end of the list, so the order changes from 7, 9 to 9, 7.
    EXPECT_EQ(cards.card(0).covers, (std::vector<int>{9, 7}));
    EXPECT_EQ(cards.card(1).covers, (std::vector<int>{7}));
    EXPECT_EQ(cards.remaining(), 5);

    SCOPED_TRACE("a card under two covers opens only when both are gone");
    cards.remove(2);
    EXPECT_FALSE(cards.card(0).faceUp);
    EXPECT_EQ(cards.remove(3).opened, (std::vector<int>{2}));
    EXPECT_TRUE(cards.card(0).faceUp);
}

TEST(LayoutCardsTest, ARepeatedCoverGoesOnceAndAFaceUpCardIsLeftAlone) {
    LayoutCards cards({card(5, Two), card(1, Three, Suit1, {5, 5})});
    cards.openFree();
    const LayoutCards::Removal removal = cards.remove(0);
    EXPECT_EQ(removal.lostCover, (std::vector<int>{1}));
    EXPECT_TRUE(removal.opened.empty()) << "one 5 is still on it";
    // Each removal takes out one entry of the id, not all equal ones.
    EXPECT_EQ(cards.card(1).covers, (std::vector<int>{5}));
    EXPECT_TRUE(cards.remove(0).lostCover.empty()) << "a card leaves the layout once";
}
