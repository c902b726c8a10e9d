/*
 * Plans a move by depth-first search over runs of face-up cards, with sets of cards held as 64-bit
 * masks of view positions. choose() turns the view into masks, starts search() from the cards the
 * waste accepts, and maps the best plan's first card back to its layout index. value() reads the
 * same masks to score a partial run, so they must be filled before a search starts.
 */
#include "tools/level-lab/GoodPlayer.h"

#include "game/MoveRule.h"
#include "game/PokerFace.h"

#include <bit>
#include <map>

GoodPlayer::Move GoodPlayer::choose(const PlayerView& view) {
    m_count = static_cast<int>(std::min<std::size_t>(view.layout.size(), kMaxCards));
    std::map<int, int> position; // layout index -> view position
    for (int i = 0; i < m_count; ++i) {
        position[view.layout[static_cast<std::size_t>(i)].index] = i;
    }
    m_faceUp = 0;
    m_faceDown = 0;
    for (int i = 0; i < m_count; ++i) {
        const PlayerView::Card& card = view.layout[static_cast<std::size_t>(i)];
        m_face[static_cast<std::size_t>(i)] = card.faceUp ? card.face : 0;
        std::uint64_t above = 0;
        for (const int index : card.coveredBy) {
            const auto found = position.find(index);
            if (found != position.end()) {
                above |= 1ULL << found->second;
            }
        }
        // A cover that is not in the view sets no bit, so it never blocks the card under it.
        m_coveredBy[static_cast<std::size_t>(i)] = above;
        (card.faceUp ? m_faceUp : m_faceDown) |= 1ULL << i;
    }

    // The budget is shared by the starting cards of one move: once it is spent, a later start is
    // still valued as a run of one card but goes no deeper.
    m_best = {};
    m_budget = kNodeBudget;
    for (std::uint64_t up = m_faceUp; up != 0; up &= up - 1) {
        const int card = std::countr_zero(up);
        if (canCollect(m_face[static_cast<std::size_t>(card)], view.wasteFace)) {
            search(1ULL << card, m_face[static_cast<std::size_t>(card)], 1, card);
        }
    }
    if (m_best.first >= 0) {
        return {Move::Collect, view.layout[static_cast<std::size_t>(m_best.first)].index};
    }
    return {view.canDraw ? Move::Draw : Move::End, -1};
}

void GoodPlayer::search(std::uint64_t taken, int waste, int length, int first) {
    ++m_nodes;
    --m_budget;
    const int here = value(taken, length);
    // On equal values the plan found first stays.
    if (here > m_best.value) {
        m_best = {here, first};
    }
    if (m_budget <= 0) {
        return;
    }
    for (std::uint64_t up = m_faceUp & ~taken; up != 0; up &= up - 1) {
        const int card = std::countr_zero(up);
        const int face = m_face[static_cast<std::size_t>(card)];
        if ((m_coveredBy[static_cast<std::size_t>(card)] & ~taken) == 0 &&
            isNeighbourFace(face, waste)) {
            search(taken | 1ULL << card, face, length + 1, first);
        }
    }
}

// A run of 3 that turns up one card and lifts one of two covers off another is worth 300 + 90 + 10
// = 400, the same as a run of 4 that uncovers nothing.
int GoodPlayer::value(std::uint64_t taken, int length) const {
    // Each card of the run counts, a card it turns up counts nearly as much (it may carry
    // the run on, and it is one step nearer the bottom), and lifting covers off cards that
    // stay face down counts a little.
    int turned = 0;
    int lifted = 0;
    for (std::uint64_t down = m_faceDown; down != 0; down &= down - 1) {
        const int card = std::countr_zero(down);
        const std::uint64_t covers = m_coveredBy[static_cast<std::size_t>(card)];
        if (covers == 0) {
            continue;
        }
        if ((covers & ~taken) == 0) {
            ++turned;
        } else {
            lifted += std::popcount(covers & taken);
        }
    }
    return 100 * length + 90 * turned + 10 * lifted;
}
