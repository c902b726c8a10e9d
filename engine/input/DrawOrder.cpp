/*
 * Gives a chosen set of nodes their positions in the drawing order. The caller passes a map keyed
 * by those nodes; one walk over the tree fills in the numbers, and nodes it did not reach are
 * dropped from the map.
 */
#include "engine/input/DrawOrder.h"

#include "engine/scene/Node.h"

#include <limits>

namespace engine {

namespace {

constexpr std::size_t kUnreached = std::numeric_limits<std::size_t>::max();

void walk(const Node& node, bool visibleOnly, std::size_t& counter,
          std::unordered_map<const Node*, std::size_t>& wanted) {
    // A hidden node cuts off its whole subtree, and none of it is counted.
    if (visibleOnly && !node.isVisible()) {
        return;
    }
    const auto& children = node.children();
    std::size_t i = 0;
    // Relies on children() being sorted by z order, since it stops at the first non-negative one.
    // With childless children at -1 and 0, the first gets 0, this node 1 and the second 2.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
        walk(*children[i], visibleOnly, counter, wanted);
    }
    if (auto it = wanted.find(&node); it != wanted.end()) {
        it->second = counter;
    }
    ++counter;
    for (; i < children.size(); ++i) {
        walk(*children[i], visibleOnly, counter, wanted);
    }
}

} // namespace

void assignDrawOrder(const Node& root, bool visibleOnly,
                     std::unordered_map<const Node*, std::size_t>& wanted) {
    for (auto& [node, order] : wanted) {
        order = kUnreached;
    }
    std::size_t counter = 0;
    walk(root, visibleOnly, counter, wanted);
    std::erase_if(wanted, [](const auto& item) { return item.second == kUnreached; });
}

} // namespace engine
