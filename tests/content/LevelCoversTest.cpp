// The shipped level layouts against their own geometry: every card's name lists exactly the
// cards that overlap it and lie above it, computed here independently of the generator (by
// clipping the two card outlines against each other), and every layout can be dealt.

#include "data/swCsvMgr.h"
#include "data/swCsvsection.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Corners are doubles in a space where y points up, so a positive cross() means a left turn and
// counter-clockwise outlines keep their inside on the left.
struct Point {
    double x, y;
};
using Polygon = std::vector<Point>;

// A direct child of the layout's root, read straight from the JSON. A child named "1_2_5" gets id
// 1 and covers {2, 5}. Places stay in file order, because that order breaks ties between equal z
// values.
struct Place {
    std::string name;
    int tag = 0;
    int z = 0;
    Polygon outline; // counter-clockwise corners in the layout area's space
    // First number of the name, or 0 when the name is empty. Real ids start at 1, so the deal test
    // reports a 0.
    int id = 0;
    // Ids of the cards listed as lying on this one. Repeats are kept here so that a test can tell
    // when a name lists a cover twice.
    std::vector<int> covers;
};

// The card's outline from the fields the layout reader uses: position of the anchor,
// anchor fraction, size, rotation in degrees clockwise about the anchor (y up).
Polygon outlineOf(double x, double y, double ax, double ay, double w, double h, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    Polygon out;
    // Corner offsets from the anchor: bottom left, bottom right, top right, top left. That is
    // counter-clockwise with y up, the winding intersection() needs from its clip polygon.
    for (const auto& [lx, ly] :
         {std::pair{-ax * w, -ay * h}, std::pair{(1 - ax) * w, -ay * h},
          std::pair{(1 - ax) * w, (1 - ay) * h}, std::pair{-ax * w, (1 - ay) * h}}) {
        // Turns the offset clockwise. At 90 degrees c is 0 and s is 1, so the offset (1, 0)
        // becomes (0, -1): what pointed right now points down.
        out.push_back({x + lx * c + ly * s, y - lx * s + ly * c});
    }
    return out;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when it lies on it. For (0,0), (1,0), (0,1) it is 1.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace formula. The absolute value makes the winding irrelevant, and an empty polygon or one
// squeezed flat onto a line gives 0.
double area(const Polygon& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// Sutherland-Hodgman: the part of `subject` inside the convex, counter-clockwise `clip`.
Polygon intersection(Polygon subject, const Polygon& clip) {
    // Each pass cuts the subject along one edge of the clip polygon and hands the remainder to the
    // next edge. Once nothing remains, later edges cannot bring anything back.
    for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const Point a = clip[i];
        const Point b = clip[(i + 1) % clip.size()];
        Polygon input = std::move(subject);
        // A moved-from vector has an unspecified content, so it is emptied explicitly before the
        // kept corners are added.
        subject.clear();
        for (std::size_t j = 0; j < input.size(); ++j) {
            const Point p = input[j];
            const Point q = input[(j + 1) % input.size()];
            const double dp = cross(a, b, p);
            const double dq = cross(a, b, q);
            // Points exactly on the edge count as inside. Cards that only touch along a side may
            // therefore leave a flat polygon, whose area is 0.
            if (dp >= 0) {
                subject.push_back(p);
            }
            if ((dp >= 0) != (dq >= 0)) {
                // Fraction of the way from p to q at which the cross value reaches zero. With dp =
                // 6 and dq = -2, t is 6 / 8 = 0.75. One value is negative and the other is not, so
                // the divisor cannot be zero.
                const double t = dp / (dp - dq);
                subject.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
    }
    return subject;
}

// The second outline does the clipping, so it must be convex and counter-clockwise, as outlineOf()
// builds it for positive sizes. Cards apart from each other give 0.
double overlapArea(const Polygon& a, const Polygon& b) {
    return area(intersection(a, b));
}

// Two cards overlap when they share more than this much area (square design units); the
// shipped layouts keep every pair well clear of it either way.
constexpr double kMinOverlap = 4.0;

// Splits at underscores, so "12_3_7" gives {12, 3, 7}. An empty name gives an empty list, and a
// piece that does not start with a number becomes 0.
std::vector<int> numbersOf(const std::string& name) {
    std::vector<int> out;
    std::stringstream pieces(name);
    std::string piece;
    while (std::getline(pieces, piece, '_')) {
        out.push_back(std::atoi(piece.c_str()));
    }
    return out;
}

// Parses the JSON itself instead of asking LayoutReader, which lets a later test compare the two
// readings. A missing file records a failure and returns an empty list, so callers still have to
// cope with no cards.
std::vector<Place> readPlaces(const std::string& file) {
    std::vector<Place> places;
    const auto text = engine::Files::instance().readBytes(file);
    if (!text) {
        ADD_FAILURE() << file << " not found";
        return places;
    }
    const nlohmann::json layout = nlohmann::json::parse(*text);
    for (const nlohmann::json& child :
         layout.at("root").value("children", nlohmann::json::array())) {
        Place place;
        place.name = child.value("name", std::string());
        place.tag = child.value("tag", 0);
        place.z = child.value("z", 0);
        const auto position = child.value("position", std::vector<double>{0, 0});
        const auto anchor = child.value("anchor", std::vector<double>{0, 0});
        // Without a size the outline collapses to a point, which has no area and so overlaps
        // nothing.
        const auto size = child.value("size", std::vector<double>{0, 0});
        place.outline = outlineOf(position[0], position[1], anchor[0], anchor[1], size[0], size[1],
                                  child.value("rotation", 0.0));
        const std::vector<int> numbers = numbersOf(place.name);
        place.id = numbers.empty() ? 0 : numbers.front();
        // The first number is the id and the rest are covers. With no numbers the offset has to be
        // 0, since begin() + 1 would step past the end.
        place.covers.assign(numbers.begin() + (numbers.empty() ? 0 : 1), numbers.end());
        places.push_back(place);
    }
    return places;
}

struct LevelFile {
    std::string file;
    int level;     // section id, or 0 for a tutorial second layout
    int startRank; // first waste rank, 0 random
};

// One entry per row of the section table, plus two second layouts that have no row and carry level
// 0. Each entry owns its file name, so the list outlives the local tables.
std::vector<LevelFile> shippedLevels() {
    const swCsvMgr tables;
    std::vector<LevelFile> out;
    for (const auto& [id, row] : tables.GetCsvsection()->records()) {
        out.push_back({row.leveldata, id, row.startpoker});
    }
    out.push_back({"LevelData/LevelData_1_0.csb", 0, 0});
    out.push_back({"LevelData/LevelData_2_0.csb", 0, 0});
    return out;
}

// Folds tags 1 to 52 onto ranks 1 to 13: 13 and 26 give 13, 14 gives 1. A random place, tag 0,
// would also come out as 13, so this is meant for fixed cards.
int faceOf(int tag) {
    return tag % 13 == 0 ? 13 : tag % 13;
}

} // namespace

TEST(CardOutlines, OverlapAreasOfKnownPairs) {
    struct Case {
        const char* what;
        Polygon a, b;
        double area;
    };
    // Spans 61 to 139 across and 46 to 154 up. A card centred at x 178 starts exactly at 139, one
    // at 182 leaves a gap of 4, and one centred at y 46 reaches up to 100 and shares 54 of the
    // height.
    const Polygon card = outlineOf(100, 100, 0.5, 0.5, 78, 108, 0);
    const std::vector<Case> cases{
        {"the same place", card, card, 78.0 * 108.0},
        {"half a card lower", card, outlineOf(100, 46, 0.5, 0.5, 78, 108, 0), 78.0 * 54.0},
        {"side by side with a gap", card, outlineOf(182, 100, 0.5, 0.5, 78, 108, 0), 0.0},
        {"edge to edge", card, outlineOf(178, 100, 0.5, 0.5, 78, 108, 0), 0.0},
        {"a quarter turn about the same centre", card, outlineOf(100, 100, 0.5, 0.5, 78, 108, 90),
         78.0 * 78.0},
        {"anchored at the corner, one card to the right", outlineOf(0, 0, 0, 0, 78, 108, 0),
         outlineOf(39, 0, 0, 0, 78, 108, 0), 39.0 * 108.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(overlapArea(c.a, c.b), c.area, 1e-6);
        // Swapping the cards swaps which outline is cut and which one cuts; the area must not
        // depend on that.
        EXPECT_NEAR(overlapArea(c.b, c.a), c.area, 1e-6);
    }
}

TEST(ShippedLevels, EveryCardListsExactlyTheCardsThatOverlapItFromAbove) {
    int covers = 0;
    int places = 0;
    for (const LevelFile& level : shippedLevels()) {
        SCOPED_TRACE(level.file);
        const std::vector<Place> cards = readPlaces(level.file);
        places += static_cast<int>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            std::set<int> expected;
            for (std::size_t j = 0; j < cards.size(); ++j) {
                // Drawn above: a higher z, or the same z and later among the children.
                const bool above = cards[j].z > cards[i].z || (cards[j].z == cards[i].z && j > i);
                const double shared = overlapArea(cards[i].outline, cards[j].outline);
                // Leaves a forbidden band between 0.01 and kMinOverlap, so no verdict hangs on the
                // exact threshold. Areas up to 0.01 pass as rounding noise.
                EXPECT_FALSE(shared > 0.01 && shared < kMinOverlap)
                    << "cards " << cards[i].id << " and " << cards[j].id << " barely touch";
                if (i != j && above && shared >= kMinOverlap) {
                    expected.insert(cards[j].id);
                }
            }
            // The set drops repeats, so a smaller size than the list reveals a cover named twice.
            // Comparing sets also leaves the order of covers in the name free.
            const std::set<int> listed(cards[i].covers.begin(), cards[i].covers.end());
            EXPECT_EQ(listed.size(), cards[i].covers.size())
                << "card " << cards[i].name << " lists a cover twice";
            EXPECT_EQ(listed, expected) << "card " << cards[i].name;
            covers += static_cast<int>(cards[i].covers.size());
        }
    }
    // The layouts are real stacks, not loose cards.
    EXPECT_GT(places, 344 * 20);
    // On average a card must have more than one other card on it.
    EXPECT_GT(covers, places);
}

TEST(ShippedLevels, TheLayoutReaderSeesThePlacesAsWritten) {
    for (const LevelFile& level : shippedLevels()) {
        SCOPED_TRACE(level.file);
        const std::vector<Place> cards = readPlaces(level.file);
        engine::Ref<engine::Node> root(engine::LayoutReader::instance().build(level.file));
        ASSERT_TRUE(root);
        // Fatal on a mismatch, because the loop below indexes the built children by the position
        // of the parsed ones.
        ASSERT_EQ(root->children().size(), cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const engine::Node& node = *root->children()[i];
            EXPECT_EQ(node.name(), cards[i].name);
            EXPECT_EQ(node.tag(), cards[i].tag);
            EXPECT_EQ(node.localZOrder(), cards[i].z);
        }
    }
    engine::AutoreleasePool::instance().drain();
}

TEST(ShippedLevels, EveryLayoutCanBeDealt) {
    for (const LevelFile& level : shippedLevels()) {
        SCOPED_TRACE(level.file);
        const std::vector<Place> cards = readPlaces(level.file);
        ASSERT_FALSE(cards.empty());
        std::set<int> ids;
        std::set<int> fixed;
        int random = 0;
        int open = 0;
        for (const Place& card : cards) {
            // insert() reports false for an id already seen. Unique ids matter because covers
            // refer to cards by id alone.
            EXPECT_TRUE(ids.insert(card.id).second) << "id " << card.id << " twice";
            EXPECT_GE(card.id, 1);
            EXPECT_GE(card.tag, 0);
            EXPECT_LE(card.tag, 52);
            if (card.tag >= 1 && card.tag <= 52) {
                // A set, because two places with the same tag use up one card of the deck. With 20
                // different fixed tags, up to 32 places may be random.
                fixed.insert(card.tag);
            } else {
                ++random;
            }
            // A card that lists no cover is open from the start.
            open += card.covers.empty() ? 1 : 0;
        }
        EXPECT_LE(random, 52 - static_cast<int>(fixed.size()))
            << "the deck cannot fill the random places";
        EXPECT_GE(open, 1) << "no card opens at the deal";
        // Applies to sections 1 to 3 only; the second layouts have level 0 and pass by this check.
        if (level.level >= 1 && level.level <= 3) {
            EXPECT_EQ(random, 0) << "tutorial layouts are dealt fixed";
        }
    }
}

// The collect tutorial points at an open neighbour of the start card, and the first level
// can then be cleared in one run without touching the stock.
TEST(ShippedLevels, TheFirstLevelClearsInOneRunFromItsStartCard) {
    const swCsvMgr tables;
    const int start = tables.GetCsvsection()->Getstartpoker(1);
    const std::vector<Place> cards = readPlaces(tables.GetCsvsection()->Getleveldata(1));
    ASSERT_FALSE(cards.empty());
    // Ids removed so far, shared by isOpen and clear. Comparing its size with the number of cards
    // relies on ids being unique.
    std::set<int> gone;
    // Open means still on the table with each listed cover gone. A card without covers qualifies
    // at once, since all_of is true for an empty range.
    auto isOpen = [&](const Place& card) {
        return gone.count(card.id) == 0 && std::all_of(card.covers.begin(), card.covers.end(),
                                                       [&](int id) { return gone.count(id) != 0; });
    };
    // Ranks one apart match, and a difference of 12 joins 13 and 1, so runs wrap around.
    auto neighbours = [](int a, int b) { return std::abs(a - b) == 1 || std::abs(a - b) == 12; };
    // Depth-first search: take an open neighbour of the waste card, let it become the new waste,
    // and go on from there. It is a std::function so that the lambda can call itself.
    std::function<bool(int)> clear = [&](int waste) {
        if (gone.size() == cards.size()) {
            return true;
        }
        for (const Place& card : cards) {
            if (isOpen(card) && neighbours(faceOf(card.tag), waste)) {
                gone.insert(card.id);
                if (clear(faceOf(card.tag))) {
                    return true;
                }
                // This choice led to a dead end, so the card goes back before the next candidate
                // is tried.
                gone.erase(card.id);
            }
        }
        return false;
    };
    EXPECT_TRUE(clear(start));
}

// The checked-in layouts are exactly what the generator writes from the tables today.
TEST(LevelGenerator, ShippedLayoutsAreWhatItWrites) {
    const std::filesystem::path tool =
        std::filesystem::path(VELLORAN_BINARY_DIR) / "tools" / "levels" / "velloran_levels";
    if (!std::filesystem::exists(tool)) {
        GTEST_SKIP() << "velloran_levels is not built in " << VELLORAN_BINARY_DIR;
    }
    // The process id keeps test runs going on at the same time out of each other's output.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("velloran_levels_regenerated-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = tool.string() + " --out " + out.string() + " > /dev/null";
    // A failed run leaves nothing to compare, so the test stops here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const LevelFile& level : shippedLevels()) {
        SCOPED_TRACE(level.file);
        // Binary mode, so that the comparison is byte for byte with no newline translation.
        std::ifstream written(out / level.file, std::ios::binary);
        const auto shipped = engine::Files::instance().readBytes(level.file);
        ASSERT_TRUE(written && shipped);
        const std::string text((std::istreambuf_iterator<char>(written)),
                               std::istreambuf_iterator<char>());
        // A plain truth check keeps two whole layout files out of the failure message.
        EXPECT_TRUE(text == *shipped)
            << "run velloran_levels to bring the shipped layout up to date";
        ++compared;
    }
    // 344 table rows plus the two second layouts. The count stops the loop from passing on a table
    // that loaded short or empty.
    EXPECT_EQ(compared, 346);
    std::filesystem::remove_all(out);
}
