/*
 * Measures how far two rotated cards overlap, and from that derives drawing order, ids and cover
 * lists. Both passes over a layout test pairs through penetration, which projects the two
 * rectangles on their four edge directions. Positions, rotations and z must be final before ids
 * and covers are assigned.
 */
#include "tools/levels/CardGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

struct Axes {
    float ux, uy; // the card's own x axis in layout space
    float vx, vy; // its y axis
};

Axes axesOf(const CardPlace& place) {
    // Clockwise rotation in a y-up space.
    const float radians = place.rotation * std::numbers::pi_v<float> / 180.0F;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c, -s, s, c};
}

// Half the length of the card's shadow on the axis (ax, ay), which must have length 1.
float radiusAlong(const Axes& axes, float ax, float ay) {
    return kCardWidth / 2 * std::fabs(ax * axes.ux + ay * axes.uy) +
           kCardHeight / 2 * std::fabs(ax * axes.vx + ay * axes.vy);
}

} // namespace

float CardGeometry::penetration(const CardPlace& a, const CardPlace& b) {
    const Axes axesA = axesOf(a);
    const Axes axesB = axesOf(b);
    const std::array<std::array<float, 2>, 4> axes{
        {{axesA.ux, axesA.uy}, {axesA.vx, axesA.vy}, {axesB.ux, axesB.uy}, {axesB.vx, axesB.vy}}};
    float least = 1e9F;
    for (const auto& axis : axes) {
        const float distance = std::fabs((b.x - a.x) * axis[0] + (b.y - a.y) * axis[1]);
        const float overlap =
            radiusAlong(axesA, axis[0], axis[1]) + radiusAlong(axesB, axis[0], axis[1]) - distance;
        // A gap on one axis proves the cards apart, so the smallest overlap decides: upright cards
        // 80 apart in x give 78 - 80 = -2 there and 108 along y, so -2.
        least = std::min(least, overlap);
    }
    return least;
}

void CardGeometry::assignIdsAndCovers(std::vector<CardPlace>& places) {
    std::stable_sort(places.begin(), places.end(), [](const CardPlace& a, const CardPlace& b) {
        if (a.z != b.z) {
            return a.z < b.z;
        }
        if (std::fabs(a.y - b.y) > 0.5F) {
            return a.y > b.y;
        }
        return a.x < b.x;
    });
    // All ids must be set before the cover loop reads them; clearing the lists lets the function
    // run again on the same places.
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i].id = static_cast<int>(i) + 1;
        places[i].covers.clear();
    }
    // In child order a later place with the same z is drawn above an earlier one.
    for (std::size_t below = 0; below < places.size(); ++below) {
        for (std::size_t above = below + 1; above < places.size(); ++above) {
            if (penetration(places[below], places[above]) > 0) {
                places[below].covers.push_back(places[above].id);
            }
        }
    }
}

bool CardGeometry::hasAmbiguousPair(const std::vector<CardPlace>& places) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            // The absolute value catches slight overlaps and slight gaps alike.
            if (std::fabs(penetration(places[i], places[j])) < kAmbiguity) {
                return true;
            }
        }
    }
    return false;
}
