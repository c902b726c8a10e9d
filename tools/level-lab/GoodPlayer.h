#pragma once

#include "tools/level-lab/PlayerView.h"

#include <array>
#include <cstdint>

// A bot that plays as a good player would, from what the player sees (PlayerView) and
// nothing else.
//
// When face-up cards can be collected it plans the best run it can see: every order of the
// playable face-up cards it can chain one rank apart, each valued by the cards it collects
// and the face-down cards it turns up (whose ranks it cannot know, so a planned run stops
// at them). It plays the run's first card and plans again after every move, since a turned
// card may lengthen the run. With nothing to collect it draws, and with the stock empty it
// ends the game. It buys no help.
class GoodPlayer {
public:
    struct Move {
        enum Kind { Collect, Draw, End };
        Kind kind = End;
        int layoutIndex = -1;
    };

    [[nodiscard]] Move choose(const PlayerView& view);

    // Planned runs (nodes of the run search) since the player was made.
    [[nodiscard]] std::uint64_t nodes() const { return m_nodes; }

private:
    struct Plan {
        int value = -1;
        int first = -1; // view position of the run's first card
    };
    void search(std::uint64_t taken, int waste, int length, int first);
    [[nodiscard]] int value(std::uint64_t taken, int length) const;

    static constexpr int kMaxCards = 64;
    static constexpr int kNodeBudget = 4000;

    int m_count = 0;
    std::array<int, kMaxCards> m_face{};                // 0 while face down
    std::array<std::uint64_t, kMaxCards> m_coveredBy{}; // view positions on each card
    std::uint64_t m_faceUp = 0;
    std::uint64_t m_faceDown = 0;
    Plan m_best;
    int m_budget = 0;
    std::uint64_t m_nodes = 0;
};
