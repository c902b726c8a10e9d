#include "tools/level-lab/RunBound.h"

#include <algorithm>

namespace {

constexpr int kRing = 26;

// The ring reads P1 S2 P3 ... P13 S1 P2 ... P12 S13 (predecessors P, successors S), each node
// between the two whose ranks neighbour its own, S13 closing back to P1: node r - 1 stands
// for rank r in the first lap and node r + 12 in the second, odd ranks as predecessors in
// the first lap and even ones in the second.
void fillRing(const RankCounts& successors, const RankCounts& predecessors, int* ring) {
    for (int r = 1; r <= 13; ++r) {
        const auto rank = static_cast<std::size_t>(r);
        const bool odd = r % 2 == 1;
        ring[r - 1] = odd ? predecessors[rank] : successors[rank];
        ring[r + 12] = odd ? successors[rank] : predecessors[rank];
    }
}

// The largest flow along the ring once around from node `from`, leaving out the edge into
// `from`: greedy from one end is optimal on a path.
int pathFlow(const int* ring, int from) {
    int total = 0;
    int carried = ring[from];
    int node = from;
    for (int step = 1; step < kRing; ++step) {
        if (++node == kRing) {
            node = 0;
        }
        const int flow = std::min(carried, ring[node]);
        total += flow;
        carried = ring[node] - flow;
    }
    return total;
}

} // namespace

int unmatchedCards(const RankCounts& successors, const RankCounts& predecessors) {
    int cards = 0;
    for (int r = 1; r <= 13; ++r) {
        cards += successors[static_cast<std::size_t>(r)];
    }
    if (cards == 0) {
        return 0;
    }
    int ring[kRing];
    fillRing(successors, predecessors, ring);
    // A node without capacity cuts the ring into the path that starts after it.
    for (int node = 0; node < kRing; ++node) {
        if (ring[node] == 0) {
            return cards - pathFlow(ring, node + 1 == kRing ? 0 : node + 1);
        }
    }
    // Otherwise try every flow on the edge from S13 back to P1; the rest is a path from P1.
    int best = 0;
    const int most = std::min(ring[kRing - 1], ring[0]);
    for (int closing = 0; closing <= most; ++closing) {
        int rest[kRing];
        std::copy_n(ring, kRing, rest);
        rest[0] -= closing;
        rest[kRing - 1] -= closing;
        best = std::max(best, closing + pathFlow(rest, 0));
    }
    return cards - best;
}
