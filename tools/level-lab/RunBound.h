#pragma once

#include <array>

// Lower bounds for the solver: how many cards cannot follow a card of a neighbouring rank.
//
// In a run every collected card lands on a waste card one rank away: the card collected
// before it, or the waste card the run started from (a stock card, or the waste card at
// hand). Each card precedes at most one card. So matching the cards still to clear with
// predecessors of a neighbouring rank (ignoring which card covers which, and in which order
// they come) leaves unmatched at least the cards that no rule-abiding line can reach
// without some other start (a card the stock help turns into a playable rank).
//
// Predecessors of rank r precede only ranks r - 1 and r + 1 (around the king and ace), so
// the matching is a flow around a ring of 26 nodes, found exactly in a few greedy passes.

using RankCounts = std::array<int, 14>; // index 1 to 13 (0 unused)

// Cards of `successors` that no predecessor of `predecessors` can precede.
[[nodiscard]] int unmatchedCards(const RankCounts& successors, const RankCounts& predecessors);
