/*
 * Builds the order by insertion: each index walks back from the end past the places it is dealt
 * before, one dealsBefore call per step.
 */
#include "game/DealOrder.h"

bool dealsBefore(const DealPlace& a, const DealPlace& b) {
    if (a.zOrder != b.zOrder) {
        return a.zOrder < b.zOrder;
    }
    // At equal z-order, y 100 against 111 is settled here, while 100 against 110 falls through to
    // x.
    if (a.position.y < b.position.y - 10) {
        return true;
    }
    if (a.position.y > b.position.y + 10) {
        return false;
    }
    return a.position.x < b.position.x;
}

std::vector<int> dealOrder(const std::vector<DealPlace>& places) {
    std::vector<int> order;
    order.reserve(places.size());
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        auto at = order.end();
        while (at != order.begin() && dealsBefore(places[static_cast<std::size_t>(i)],
                                                  places[static_cast<std::size_t>(*(at - 1))])) {
            --at;
        }
        order.insert(at, i);
    }
    return order;
}
