/*
 * Deals levels from hand-made rules with a seeded generator, then reads rules and layouts from the
 * shipped tables. The first half fixes what a deal must keep for different seeds and that one seed
 * repeats its deal. The second half compares the rules with the table rows they are built from,
 * and follows a row's layout path to the file it names.
 */
#include "game/model/Deal.h"

#include "../GameFixture.h"
#include "data/swCsvMgr.h"
#include "game/LevelLayoutFile.h"
#include "game/model/LevelRulesFromTables.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

// The generator sits behind a shared pointer, so copies of the returned function go on with one
// sequence instead of replaying it. The shift drops a 32-bit value to 31 bits, which keeps the int
// from going negative.
RandomNumbers seeded(unsigned seed) {
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator] { return static_cast<int>((*generator)() >> 1); };
}

// Ids count up from 1 and no place is covered; only the tags differ.
std::vector<LayoutPlace> places(std::initializer_list<int> tags) {
    std::vector<LayoutPlace> out;
    int id = 1;
    for (const int tag : tags) {
        out.push_back({tag, {id++, {}}});
    }
    return out;
}

} // namespace

TEST(DealTest, TheLayoutTakesFixedCardsAndADeckWithoutRepeats) {
    LevelRules rules;
    rules.stockCount = 12;
    rules.startFace = Nine;
    rules.tasks = {{1, 5, 1, 0, 100}};
    // Tag 1 fixes an ace and 13 the king of Suit1, while 0 leaves the card to the deal.
    std::vector<LayoutPlace> layout = places({1, 0, 0, 13, 0, 0, 0, 0});
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const Deal deal = dealLevel(rules, layout, seeded(seed));
        ASSERT_EQ(deal.layout.size(), layout.size());
        EXPECT_EQ(deal.layout[0].face, Ace);
        EXPECT_EQ(deal.layout[3].face, King);
        EXPECT_EQ(deal.layout[3].suit, Suit1);
        // Only the layout goes into this set, so the fixed ace and king must not be dealt again to
        // the places tagged 0.
        std::set<std::pair<int, int>> seen;
        for (const LayoutCard& card : deal.layout) {
            EXPECT_TRUE(seen.insert({card.face, card.suit}).second) << "a card repeats";
            EXPECT_FALSE(card.faceUp);
        }
        ASSERT_EQ(deal.stock.size(), 12u);
        EXPECT_EQ(deal.stock.back().face, Nine) << "the start card lies on top";
        for (const StockCard& card : deal.stock) {
            EXPECT_TRUE(isRankFace(card.face));
            EXPECT_GE(card.helpRoll, 0);
        }
    }
    const Deal a = dealLevel(rules, layout, seeded(7));
    const Deal b = dealLevel(rules, layout, seeded(7));
    EXPECT_EQ(a.stock.back().suit, b.stock.back().suit);
    EXPECT_EQ(a.layout[1].face, b.layout[1].face) << "one seed, one deal";
}

class ShippedLevelTest : public StoreTest {};

TEST_F(ShippedLevelTest, RulesAndLayoutsComeFromTheShippedContent) {
    const swCsvMgr& tables = *swCsvMgr::CreateInstance();
    // An unknown section gives no rules at all, rather than default ones.
    EXPECT_FALSE(levelRulesFromTables(tables, 999999, true, true).has_value());

    const swCsvsectionRecord& row = *tables.GetCsvsection()->GetByID(5);
    const LevelRules rules = *levelRulesFromTables(tables, 5, true, false);
    EXPECT_EQ(rules.stockCount, row.pokernum);
    EXPECT_EQ(rules.helpThreshold, row.numprobability);
    EXPECT_EQ(rules.stars.size(), 3u);
    EXPECT_EQ(rules.tasks.size(), 3u);
    EXPECT_FALSE(rules.taskActive());
    EXPECT_FALSE(rules.challenge);
    // The last argument, 20, takes the place of the row's own stock count.
    EXPECT_EQ(levelRulesFromTables(tables, 1, false, false, 20)->stockCount, 20);

    const auto layout = readLevelLayout(row.leveldata);
    ASSERT_TRUE(layout.has_value());
    EXPECT_FALSE(layout->empty());
    std::set<int> ids;
    for (const LayoutPlace& place : *layout) {
        // Covers refer to cards by id, so two places with one id would make a cover ambiguous.
        EXPECT_TRUE(ids.insert(place.relation.id).second);
    }
    EXPECT_FALSE(readLevelLayout("LevelData/no-such-level.csb").has_value());

    for (const auto& [id, section] : tables.GetCsvsection()->records()) {
        if (id <= 10000) {
            continue;
        }
        SCOPED_TRACE(id);
        const LevelRules challenge = *levelRulesFromTables(tables, id, true, true);
        EXPECT_TRUE(challenge.challenge);
        EXPECT_EQ(challenge.goals.size(), section.ChallengeID.size());
        for (const ChallengeGoal& goal : challenge.goals) {
            EXPECT_FALSE(goal.steps().empty());
            EXPECT_GT(goal.award(), 0);
        }
        // One challenge section is enough here; the loop ends after the first id above 10000.
        break;
    }
}
