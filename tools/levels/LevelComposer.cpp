#include "tools/levels/LevelComposer.h"

#include "tools/levels/CardGeometry.h"
#include "tools/levels/Shapes.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

using Shapes::Family;

// The families a chapter may use: each chapter adds one, so the early levels stay simple.
std::vector<Family> familiesOf(int chapter) {
    static const std::vector<Family> order{Family::Pyramid,   Family::Peaks,   Family::Wall,
                                           Family::Diamond,   Family::Layered, Family::Fan,
                                           Family::Towers,    Family::Ring,    Family::Butterfly,
                                           Family::Hourglass, Family::Twins};
    const auto count = std::min(order.size(), static_cast<std::size_t>(std::max(chapter + 1, 2)));
    return {order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count)};
}

struct Bounds {
    float left = 1e9F, right = -1e9F, bottom = 1e9F, top = -1e9F;
};

Bounds centresOf(const std::vector<CardPlace>& places) {
    Bounds b;
    for (const CardPlace& p : places) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

// Moves the places into the middle of the area; false when they do not fit.
bool centre(std::vector<CardPlace>& places, float top) {
    const Bounds b = centresOf(places);
    const float width = b.right - b.left;
    const float height = b.top - b.bottom;
    if (width > LevelComposer::kRight - LevelComposer::kLeft ||
        height > top - LevelComposer::kBottom) {
        return false;
    }
    const float dx = (LevelComposer::kLeft + LevelComposer::kRight) / 2 - (b.left + b.right) / 2;
    const float dy = (LevelComposer::kBottom + top) / 2 - (b.bottom + b.top) / 2;
    for (CardPlace& p : places) {
        p.x = std::round(p.x + dx);
        p.y = std::round(p.y + dy);
        p.rotation = std::round(p.rotation * 10) / 10;
    }
    return true;
}

// The order in which the cards can be taken away: always one whose covers are gone.
std::vector<std::size_t> clearingOrder(const std::vector<CardPlace>& places, std::mt19937& rng) {
    std::vector<std::size_t> order;
    std::set<int> gone;
    while (order.size() < places.size()) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (gone.count(places[i].id) != 0) {
                continue;
            }
            const bool free = std::all_of(places[i].covers.begin(), places[i].covers.end(),
                                          [&gone](int id) { return gone.count(id) != 0; });
            if (free) {
                open.push_back(i);
            }
        }
        const std::size_t pick =
            open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(rng)];
        gone.insert(places[pick].id);
        order.push_back(pick);
    }
    return order;
}

int cardNumber(int face, int suit) {
    return (suit - 1) * 13 + face;
}

// Tutorial layouts: ranks follow the clearing order one step up or down from the start
// rank, with a jump after every run, and suits chosen so cards repeat as little as possible.
void chainRanks(std::vector<CardPlace>& places, const LevelComposer::Request& request,
                std::mt19937& rng) {
    const std::vector<std::size_t> order = clearingOrder(places, rng);
    std::set<int> used;
    int face = request.tutorialStartRank;
    int direction = 1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool jump = request.tutorialRunLength > 0 && k > 0 &&
                          static_cast<int>(k) % request.tutorialRunLength == 0;
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
            direction = -direction;
        }
        const int step = jump ? 5 : 1;
        face = (face - 1 + direction * step + 13 * 4) % 13 + 1;
        int suit = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int tries = 0; tries < 4 && used.count(cardNumber(face, suit)) != 0; ++tries) {
            suit = suit % 4 + 1;
        }
        used.insert(cardNumber(face, suit));
        places[order[k]].tag = cardNumber(face, suit);
    }
}

// Ordinary layouts: from chapter 2 on a few of the deepest cards are fixed aces and kings;
// beyond 52 places more deep cards repeat those so the deck can fill every random place.
void fixCards(std::vector<CardPlace>& places, const LevelComposer::Request& request,
              std::mt19937& rng) {
    // The places are in child order, which starts with the lowest z.
    std::vector<int> pool;
    for (int suit = 1; suit <= 4; ++suit) {
        pool.push_back(cardNumber(1, suit));
        pool.push_back(cardNumber(13, suit));
    }
    std::shuffle(pool.begin(), pool.end(), rng);
    const int wanted = std::clamp(request.chapter - 1, 0, 4);
    std::size_t next = 0;
    // Spread the fixed cards over the deep cards rather than bunching them at one end.
    const std::size_t stride = std::max<std::size_t>(1, places.size() / 7);
    for (int k = 0; k < wanted && next < places.size(); ++k, next += stride) {
        places[next].tag = pool[static_cast<std::size_t>(k)];
    }
    std::size_t repeat = 0;
    for (std::size_t i = 0;
         LevelComposer::randomPlaces(places) > LevelComposer::deckSize(places) && i < places.size();
         ++i) {
        if (places[i].tag != 0) {
            continue;
        }
        places[i].tag = pool[repeat % pool.size()];
        ++repeat;
    }
}

} // namespace

int LevelComposer::randomPlaces(const std::vector<CardPlace>& places) {
    return static_cast<int>(std::count_if(
        places.begin(), places.end(), [](const CardPlace& p) { return p.tag < 1 || p.tag > 52; }));
}

int LevelComposer::deckSize(const std::vector<CardPlace>& places) {
    std::set<int> fixed;
    for (const CardPlace& p : places) {
        if (p.tag >= 1 && p.tag <= 52) {
            fixed.insert(p.tag);
        }
    }
    return 52 - static_cast<int>(fixed.size());
}

int LevelComposer::faceUpAtStart(const std::vector<CardPlace>& places) {
    return static_cast<int>(std::count_if(places.begin(), places.end(),
                                          [](const CardPlace& p) { return p.covers.empty(); }));
}

std::optional<LevelComposer::Level> LevelComposer::compose(const Request& request) {
    if (request.cards < 1) {
        return std::nullopt;
    }
    std::mt19937 rng(static_cast<std::uint32_t>(request.level) * 2654435761U + 17U);
    const bool tutorial = request.tutorialStartRank > 0;
    std::vector<Family> families = familiesOf(request.chapter);
    // The tutorial levels keep their shapes; other levels share a family in runs of a few
    // levels, so that neighbouring levels play alike. When a family cannot hold the card
    // count the next one is tried.
    const std::size_t turn = tutorial ? static_cast<std::size_t>(request.level)
                                      : static_cast<std::size_t>(request.level) / kFamilyRun;
    std::vector<Family> tryOrder;
    for (std::size_t k = 0; k <= families.size(); ++k) {
        tryOrder.push_back(families[(turn + k) % families.size()]);
    }
    const float top = request.challenge ? kChallengeTop : kTop;
    // A lone card in front of a shape looks like a mistake, and a second front row makes the
    // foot of the layout a wide open field: only when nothing else fits.
    for (int compromise = 0; compromise <= 2; ++compromise) {
        const int frontRow = compromise == 0 && !tutorial ? 8 : 16;
        for (Family family : tryOrder) {
            const std::vector<Shapes::Candidate> shapes = Shapes::candidates(family);
            // Largest shape first, so few cards go into the front rows.
            for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
                const int left = request.cards - static_cast<int>(shape->places.size());
                if (left < 0 || left > frontRow || (left == 1 && compromise < 2)) {
                    continue;
                }
                std::vector<CardPlace> places;
                bool fits = false;
                for (float drop : {0.0F, 30.0F, 70.0F}) {
                    places = shape->places;
                    Shapes::addFrontRows(places, left, drop);
                    if (centre(places, top) && !CardGeometry::hasAmbiguousPair(places)) {
                        fits = true;
                        break;
                    }
                }
                if (!fits) {
                    continue;
                }
                CardGeometry::assignIdsAndCovers(places);
                const int faceUp = faceUpAtStart(places);
                if (!tutorial && compromise < 2 &&
                    (faceUp < kLeastFaceUp || faceUp > kMostFaceUp)) {
                    continue;
                }
                if (request.tutorialStartRank > 0) {
                    chainRanks(places, request, rng);
                } else {
                    fixCards(places, request, rng);
                }
                std::string description = shape->description;
                if (left > 0) {
                    description += " with " + std::to_string(left) + " in front";
                }
                return Level{description, std::move(places)};
            }
        }
    }
    return std::nullopt;
}
