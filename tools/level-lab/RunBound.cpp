#include "tools/level-lab/RunBound.h"

#include <algorithm>

namespace {

constexpr int kRing = 26;

// Ring node i stands for rank i + 1 in the first lap and i - 12 in the second; even nodes
// are predecessors, odd ones successors. So the ring reads P1 S2 P3 ... P13 S1 P2 ... P12
// S13, each node between the two whose ranks neighbour its own (S13 closes back to P1).
constexpr std::array<int, kRing> kRankOf{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                         1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The largest flow along `count` nodes in a row: greedy from one end is optimal on a path.
int pathFlow(const int* capacity, int count) {
    int total = 0;
    int carried = capacity[0];
    for (int i = 1; i < count; ++i) {
        const int flow = std::min(carried, capacity[i]);
        total += flow;
        carried = capacity[i] - flow;
    }
    return total;
}

} // namespace

int unmatchedCards(const RankCounts& successors, const RankCounts& predecessors) {
    // The ring twice over, so that a path may start at any node without wrapping.
    std::array<int, 2 * kRing> capacity{};
    int cards = 0;
    int empty = -1;
    for (int node = 0; node < kRing; ++node) {
        const auto rank = static_cast<std::size_t>(kRankOf[static_cast<std::size_t>(node)]);
        const int c = node % 2 == 0 ? predecessors[rank] : successors[rank];
        capacity[static_cast<std::size_t>(node)] = c;
        capacity[static_cast<std::size_t>(node + kRing)] = c;
        if (node % 2 == 1) {
            cards += c;
        }
        if (c == 0 && empty < 0) {
            empty = node;
        }
    }
    if (cards == 0) {
        return 0;
    }
    // A node without capacity cuts the ring into the path that starts after it.
    if (empty >= 0) {
        return cards - pathFlow(capacity.data() + empty + 1, kRing - 1);
    }
    // Otherwise try every flow on the edge from S13 back to P1; the rest is a path from P1.
    int best = 0;
    const int most = std::min(capacity[kRing - 1], capacity[0]);
    for (int closing = 0; closing <= most; ++closing) {
        std::array<int, kRing> rest{};
        std::copy_n(capacity.begin(), kRing, rest.begin());
        rest[0] -= closing;
        rest[kRing - 1] -= closing;
        best = std::max(best, closing + pathFlow(rest.data(), kRing));
    }
    return cards - best;
}
