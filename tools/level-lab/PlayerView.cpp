/*
 * Copies out of a running game what a bot may base its move on. The layout is walked once, in
 * order, and every card kept carries its own layout index, so a choice made on the view can be
 * handed back to the game as a move.
 */
#include "tools/level-lab/PlayerView.h"

#include "game/model/CardGame.h"

PlayerView viewOf(const CardGame& game) {
    PlayerView view;
    const LayoutCards& layout = game.layout();
    view.layout.reserve(static_cast<std::size_t>(layout.remaining()));
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const LayoutCard& card = layout.card(i);
        if (!card.inLayout) {
            continue;
        }
        PlayerView::Card seen;
        seen.index = static_cast<int>(i);
        seen.faceUp = card.faceUp;
        if (card.faceUp) {
            seen.face = card.face;
            seen.suit = card.suit;
        }
        // Covers are stored as card ids, while the view speaks in layout indices. An id that gives
        // a negative index is dropped.
        for (const int id : card.covers) {
            const int above = layout.indexOf(id);
            if (above >= 0) {
                seen.coveredBy.push_back(above);
            }
        }
        view.layout.push_back(std::move(seen));
    }
    view.wasteFace = game.wasteFace();
    view.stockCount = game.stock().size();
    for (const StockCard& card : game.stock().cards()) {
        view.wildsInStock += card.wild() ? 1 : 0;
    }
    view.taskCombo = game.task().active() ? game.task().current().combo : 0;
    view.taskMarkers = static_cast<int>(game.task().suits().size());
    view.canDraw = view.stockCount > 0 && view.wasteFace != 14;
    return view;
}
