/*
 * Builds the main shapes a layout can be made from, as card places with position, rotation and z
 * but no ids or covers yet. candidates runs one family's builder over a range of sizes and returns
 * the results sorted by card count; LevelComposer picks one and has addFrontRows place the cards
 * left over. Shapes are centred on x = 0 only, since the composer moves the whole layout into its
 * area afterwards. The z values matter as much as the positions: they decide which of two
 * overlapping cards covers the other.
 */
#include "tools/levels/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using Shapes::kColumnStep;
using Shapes::kRowStep;

// A row of `count` cards centred on x = 0 at height y.
void addRow(std::vector<CardPlace>& places, int count, float centreX, float y, int z,
            float step = kColumnStep) {
    for (int i = 0; i < count; ++i) {
        CardPlace place;
        // Subtracting half of count - 1 puts the row's middle on centreX: four cards stand at
        // -1.5, -0.5, 0.5 and 1.5 steps. Odd and even rows on the same centre are therefore half a
        // step apart, which the stepped shapes build on.
        place.x = centreX + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * step;
        place.y = y;
        place.z = z;
        places.push_back(place);
    }
}

// Row r holds r + 1 cards at z = r, so where rows overlap the lower one covers the upper and the
// tip is deepest. Seven rows make 28 cards.
std::vector<CardPlace> pyramid(int rows, float centreX = 0) {
    std::vector<CardPlace> places;
    for (int r = 0; r < rows; ++r) {
        addRow(places, r + 1, centreX, -kRowStep * static_cast<float>(r), r);
    }
    return places;
}

std::vector<CardPlace> peaks(int count, int rows) {
    std::vector<CardPlace> places;
    // This distance lets the bottom rows join into one evenly spaced row: two peaks of 3 rows have
    // centres at -1.5 and 1.5 steps and a foot from -2.5 to 2.5.
    const float width = kColumnStep * static_cast<float>(rows);
    for (int p = 0; p < count; ++p) {
        const float centre = (static_cast<float>(p) - static_cast<float>(count - 1) / 2) * width;
        auto peak = pyramid(rows, centre);
        places.insert(places.end(), peak.begin(), peak.end());
    }
    return places;
}

std::vector<CardPlace> wall(int rows, int columns) {
    std::vector<CardPlace> places;
    for (int r = 0; r < rows; ++r) {
        // One card fewer shifts every second row by half a step; three rows of 4 hold 4 + 3 + 4 =
        // 11 cards.
        addRow(places, r % 2 == 0 ? columns : columns - 1, 0, -kRowStep * static_cast<float>(r), r);
    }
    return places;
}

std::vector<CardPlace> diamond(int half) {
    std::vector<CardPlace> places;
    const int rows = 2 * half - 1;
    for (int r = 0; r < rows; ++r) {
        // For half = 3 the rows hold 1, 2, 3, 2 and 1 cards, in general half * half in all.
        const int width = r < half ? r + 1 : rows - r;
        addRow(places, width, 0, -kRowStep * static_cast<float>(r), r);
    }
    return places;
}

std::vector<CardPlace> layered(int columns, int rows, int levels) {
    // The base grid has a full card of room between rows; each grid above sits on the
    // crossings of the one below.
    std::vector<CardPlace> places;
    // Both steps exceed the card size of 78 by 108, leaving gaps of 6 and 4 within a grid. Gaps
    // below kAmbiguity would make the composer reject the layout.
    const float stepX = 84;
    const float stepY = 112;
    for (int level = 0; level < levels && columns - level > 0 && rows - level > 0; ++level) {
        // With one column and one row fewer, the centred grid shifts by half a step both ways, so
        // each of its cards overlaps four cards of the grid below.
        const int c = columns - level;
        const int r = rows - level;
        for (int j = 0; j < r; ++j) {
            const float y = (static_cast<float>(r - 1) / 2 - static_cast<float>(j)) * stepY;
            addRow(places, c, 0, y, level, stepX);
        }
    }
    return places;
}

// Cards on an arc of the circle of the given radius around (0, -radius), tilted along it.
void addArc(std::vector<CardPlace>& places, int count, float radius, float spanDegrees, float lift,
            bool rising) {
    for (int i = 0; i < count; ++i) {
        // A single card goes to the middle of the arc, untilted; without this case the division
        // would be by zero.
        const float t = count == 1 ? 0.5F : static_cast<float>(i) / static_cast<float>(count - 1);
        const float degrees = -spanDegrees / 2 + spanDegrees * t;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        CardPlace place;
        place.x = radius * std::sin(radians);
        place.y = radius * std::cos(radians) - radius + lift;
        place.rotation = degrees;
        // Both halves rise towards the middle, so the arc opens from its centre outwards.
        const int fromEdge = std::min(i, count - 1 - i);
        // Five rising cards get z 0, 1, 2, 1, 0, otherwise 5, 4, 3, 4, 5. With an even count the
        // two middle cards share a z, and assignIdsAndCovers settles which lies above.
        place.z = rising ? fromEdge : count - fromEdge;
        places.push_back(place);
    }
}

std::vector<CardPlace> fan(int outer, int inner) {
    std::vector<CardPlace> places;
    addArc(places, outer, 420, 80, 0, true);
    if (inner > 0) {
        std::vector<CardPlace> second;
        addArc(second, inner, 420, 56, -150, true);
        for (CardPlace& place : second) {
            // With at most 11 outer cards their z ends at 5, so adding 20 lifts the whole inner
            // arc above them.
            place.z += 20;
        }
        places.insert(places.end(), second.begin(), second.end());
    }
    return places;
}

std::vector<CardPlace> towers(int columns, int height) {
    std::vector<CardPlace> places;
    const float step = 40;
    for (int c = 0; c < columns; ++c) {
        const float x = (static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * kColumnStep;
        // Outer columns stand a little higher, like a crown.
        const float edge = std::fabs(static_cast<float>(c) - static_cast<float>(columns - 1) / 2);
        for (int k = 0; k < height; ++k) {
            CardPlace place;
            place.x = x;
            // Cards 108 high and 40 apart overlap the next two in their stack, by 68 and 28, but
            // not the third, 120 away. In five columns edge is 2, 1, 0, 1, 2, which raises the
            // outermost by 40.
            place.y = edge * 20 - step * static_cast<float>(k);
            place.z = k;
            places.push_back(place);
        }
    }
    return places;
}

std::vector<CardPlace> ring(int count, int centre) {
    std::vector<CardPlace> places;
    const float radius = 150;
    for (int i = 0; i < count; ++i) {
        const float degrees = 360.0F * static_cast<float>(i) / static_cast<float>(count);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        CardPlace place;
        place.x = radius * std::sin(radians);
        place.y = radius * std::cos(radians);
        place.rotation = degrees;
        // For ten cards z runs from 0 to 5 down the right side and from 4 to 1 back up the left,
        // so a card lies under its lower neighbour where they overlap.
        place.z = i < count / 2 ? i : count - i; // deepest at the top, highest at the bottom
        places.push_back(place);
    }
    for (int k = 0; k < centre; ++k) {
        CardPlace place;
        place.x = 0;
        place.y = 24 - 16 * static_cast<float>(k);
        // Starting at 30 keeps the middle pile above the ring, whose z ends at count / 2; each
        // further card lies 16 lower and on top of the last.
        place.z = 30 + k;
        places.push_back(place);
    }
    return places;
}

std::vector<CardPlace> butterfly(int half) {
    std::vector<CardPlace> places;
    for (int side = -1; side <= 1; side += 2) {
        auto wing = diamond(half);
        const float tilt = 14.0F * static_cast<float>(side);
        const float radians = tilt * std::numbers::pi_v<float> / 180.0F;
        const float offsetX =
            static_cast<float>(side) * (kColumnStep * static_cast<float>(half) / 2 + 26);
        const float centreY = -kRowStep * static_cast<float>(half - 1);
        for (CardPlace& place : wing) {
            // Turn the wing about its centre (clockwise for the right wing).
            const float dx = place.x;
            const float dy = place.y - centreY;
            place.x = offsetX + dx * std::cos(radians) + dy * std::sin(radians);
            place.y = centreY - dx * std::sin(radians) + dy * std::cos(radians);
            // Each card must tilt by the angle its position was turned by, or the overlaps within
            // the wing would differ from those of the upright diamond.
            place.rotation = tilt;
        }
        places.insert(places.end(), wing.begin(), wing.end());
    }
    return places;
}

std::vector<CardPlace> hourglass(int half) {
    // The waist keeps three cards: a narrower one leaves too few cards face up to play on.
    std::vector<CardPlace> places;
    const int rows = 2 * half - 1;
    for (int r = 0; r < rows; ++r) {
        // For half = 3 the rows hold 5, 4, 3, 4 and 5 cards, 21 in all.
        const int width = std::abs(half - 1 - r) + 3;
        addRow(places, width, 0, -kRowStep * static_cast<float>(r), r);
    }
    return places;
}

std::vector<CardPlace> twins(int half) {
    std::vector<CardPlace> places;
    const float offset = kColumnStep * static_cast<float>(half) / 2;
    for (int side = -1; side <= 1; side += 2) {
        for (CardPlace place : diamond(half)) {
            place.x += static_cast<float>(side) * offset;
            // Equal rows of the two diamonds share a z; lowering the right one sets its rows
            // halfway between those of the left.
            place.y -= side > 0 ? kRowStep / 2 : 0;
            places.push_back(place);
        }
    }
    return places;
}

} // namespace

const char* Shapes::familyName(Family family) {
    switch (family) {
    case Family::Pyramid:
        return "pyramid";
    case Family::Peaks:
        return "peaks";
    case Family::Wall:
        return "wall";
    case Family::Diamond:
        return "diamond";
    case Family::Layered:
        return "layered";
    case Family::Fan:
        return "fan";
    case Family::Towers:
        return "towers";
    case Family::Ring:
        return "ring";
    case Family::Butterfly:
        return "butterfly";
    case Family::Hourglass:
        return "hourglass";
    case Family::Twins:
        return "twins";
    }
    // Reached for a value with no case above. Leaving out a default lets compilers warn when a new
    // family is not handled.
    return "?";
}

std::vector<Shapes::Candidate> Shapes::candidates(Family family) {
    std::vector<Candidate> out;
    auto add = [&out](std::string description, std::vector<CardPlace> places) {
        out.push_back({std::move(description), std::move(places)});
    };
    switch (family) {
    case Family::Pyramid:
        for (int rows = 3; rows <= 7; ++rows) {
            add("pyramid of " + std::to_string(rows) + " rows", pyramid(rows));
        }
        break;
    case Family::Peaks:
        for (int rows = 2; rows <= 4; ++rows) {
            add("two peaks of " + std::to_string(rows) + " rows", peaks(2, rows));
        }
        add("three peaks of 2 rows", peaks(3, 2));
        break;
    case Family::Wall:
        for (int rows = 3; rows <= 8; ++rows) {
            for (int columns = 4; columns <= 7; ++columns) {
                add("wall of " + std::to_string(rows) + " rows of " + std::to_string(columns),
                    wall(rows, columns));
            }
        }
        break;
    case Family::Diamond:
        for (int half = 3; half <= 5; ++half) {
            add("diamond of " + std::to_string(2 * half - 1) + " rows", diamond(half));
        }
        break;
    case Family::Layered:
        // A layered grid opens many cards at once: a large one plays itself in long runs.
        for (int columns = 3; columns <= 6; ++columns) {
            for (int rows = 3; rows <= 4; ++rows) {
                for (int levels = 2; levels <= std::min({columns, rows, 3}); ++levels) {
                    std::vector<CardPlace> grid = layered(columns, rows, levels);
                    // The limit can only be checked once the grid is built: 4x4 in 3 levels has 16
                    // + 9 + 4 = 29 cards and stays, 6x3 in 3 levels has 18 + 10 + 4 = 32 and is
                    // dropped.
                    if (grid.size() <= 30) {
                        add("layered " + std::to_string(columns) + "x" + std::to_string(rows) +
                                " in " + std::to_string(levels) + " levels",
                            std::move(grid));
                    }
                }
            }
        }
        break;
    case Family::Fan:
        for (int outer = 7; outer <= 11; outer += 2) {
            // Stepping by outer - 2 makes exactly two passes: the outer arc alone, then with an
            // inner arc two cards shorter, such as 9 and 7.
            for (int inner = 0; inner <= outer - 2; inner += outer - 2) {
                add("fan of " + std::to_string(outer) + " and " + std::to_string(inner),
                    fan(outer, inner));
            }
        }
        break;
    case Family::Towers:
        // Deeper stacks bury too many cards under one face-up card.
        for (int columns = 5; columns <= 7; ++columns) {
            for (int height = 3; height <= 4; ++height) {
                add(std::to_string(columns) + " towers of " + std::to_string(height),
                    towers(columns, height));
            }
        }
        break;
    case Family::Ring:
        // Even counts put a card exactly at the bottom, where ring gives the highest z.
        for (int count = 10; count <= 14; count += 2) {
            for (int centre = 1; centre <= 4; ++centre) {
                add("ring of " + std::to_string(count) + " around " + std::to_string(centre),
                    ring(count, centre));
            }
        }
        break;
    case Family::Butterfly:
        for (int half = 2; half <= 3; ++half) {
            add("butterfly of two " + std::to_string(half * half) + "-card diamonds",
                butterfly(half));
        }
        break;
    case Family::Hourglass:
        for (int half = 3; half <= 4; ++half) {
            add("hourglass of " + std::to_string(2 * half - 1) + " rows", hourglass(half));
        }
        break;
    case Family::Twins:
        for (int half = 3; half <= 4; ++half) {
            add("twin diamonds of " + std::to_string(2 * half - 1) + " rows", twins(half));
        }
        break;
    }
    // The composer walks this list from the back, so ascending size makes it try the largest shape
    // first.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return a.places.size() < b.places.size();
    });
    return out;
}

void Shapes::addFrontRows(std::vector<CardPlace>& places, int count, float drop) {
    if (count <= 0 || places.empty()) {
        return;
    }
    float lowest = places.front().y;
    int top = places.front().z;
    for (const CardPlace& place : places) {
        lowest = std::min(lowest, place.y);
        top = std::max(top, place.z);
    }
    // Up to 8 cards form one row; beyond that the row next to the shape takes the odd card, so 9
    // splits into 5 and 4. The composer asks for at most 16, which keeps both rows within 8.
    const int first = count <= 8 ? count : (count + 1) / 2;
    // A z above the shape's highest makes the front rows cover whatever they overlap. The composer
    // retries with a larger drop when the layout does not fit or holds an ambiguous pair.
    addRow(places, first, 0, lowest - kRowStep - drop, top + 1);
    if (count > first) {
        addRow(places, count - first, 0, lowest - 2 * kRowStep - drop, top + 2);
    }
}
