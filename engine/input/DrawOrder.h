#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// Gives each node of `wanted` that is found below (and including) `root` its position in
// the draw order of the tree (0 is drawn first). With `visibleOnly` the walk skips
// invisible nodes and their subtrees, as drawing does; nodes not reached are erased from
// the map.
void assignDrawOrder(const Node& root, bool visibleOnly,
                     std::unordered_map<const Node*, std::size_t>& wanted);

// The listeners (anything with owner()) in input priority order: owners drawn last first,
// listeners of one owner in registration order, then those without an owner. Listeners
// whose owner is not reached below `root` (or `root` is null) are left out.
template <class Listener>
std::vector<Ref<Listener>> rankByDrawOrder(const std::vector<Ref<Listener>>& listeners,
                                           const Node* root, bool visibleOnly) {
    std::unordered_map<const Node*, std::size_t> order;
    if (root != nullptr) {
        for (const auto& listener : listeners) {
            if (listener->owner() != nullptr) {
                order.emplace(listener->owner(), 0);
            }
        }
        assignDrawOrder(*root, visibleOnly, order);
    }
    struct Ranked {
        std::size_t order;
        std::size_t registration;
    };
    std::vector<Ranked> ranked;
    std::vector<std::size_t> ownerless;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i]->owner() == nullptr) {
            ownerless.push_back(i);
        } else if (auto it = order.find(listeners[i]->owner()); it != order.end()) {
            ranked.push_back({it->second, i});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.order != b.order ? a.order > b.order : a.registration < b.registration;
    });
    std::vector<Ref<Listener>> result;
    result.reserve(ranked.size() + ownerless.size());
    for (const Ranked& r : ranked) {
        result.push_back(listeners[r.registration]);
    }
    for (std::size_t i : ownerless) {
        result.push_back(listeners[i]);
    }
    return result;
}

} // namespace engine
