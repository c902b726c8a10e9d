#pragma once

#include "tools/levels/CardPlace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds the card places of one level: a main shape of the families the level's chapter
// has reached, with front rows for the cards the shape leaves over, centred in the layout
// area; ids and cover lists from the geometry; fixed and random cards.
class LevelComposer {
public:
    struct Request {
        int level = 0; // section id (used as the seed, so output is reproducible)
        int chapter = 1;
        int cards = 0; // layout cards wanted
        bool challenge = false;
        // Tutorial layouts: every card fixed, ranks chained from this start rank so the
        // layout can be cleared in long runs. 0 for an ordinary level.
        int tutorialStartRank = 0;
        int tutorialRunLength = 0; // cards per run before a rank jump (0: one run)
    };

    struct Level {
        std::string shape;             // description of the shapes used
        std::vector<CardPlace> places; // in child order
    };

    // The layout area the places must lie in, in its own space: card centres between these
    // bounds (challenge levels keep below the goal trackers at the top of the screen).
    static constexpr float kLeft = 45;
    static constexpr float kRight = 675;
    static constexpr float kBottom = 84;
    static constexpr float kTop = 666;
    static constexpr float kChallengeTop = 556;

    // Neighbouring levels share a shape family in runs of this many levels.
    static constexpr int kFamilyRun = 4;
    // Ordinary levels start with at least this many cards face up (fewer leave the player
    // too little to play on) ...
    static constexpr int kLeastFaceUp = 5;
    // ... and at most this many: a wide open field plays itself.
    static constexpr int kMostFaceUp = 12;

    // Nothing when no shape of the chapter's families fits the card count.
    [[nodiscard]] static std::optional<Level> compose(const Request& request);

    // Places with nothing on them.
    [[nodiscard]] static int faceUpAtStart(const std::vector<CardPlace>& places);

    // Random places never outnumber the cards left in the deck by the fixed places.
    [[nodiscard]] static int randomPlaces(const std::vector<CardPlace>& places);
    [[nodiscard]] static int deckSize(const std::vector<CardPlace>& places);
};
