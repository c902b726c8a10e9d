#pragma once

#include "tools/level-lab/StateTable.h"

#include <cstdint>
#include <vector>

// A set of search states, for the states from which no line wins: the solver's hottest
// table, so its slots hold the key alone (16 bytes) and it fills to three quarters before it
// doubles. Not thread-safe: one set per search.
class StateSet {
public:
    using Key = StateTable::Key;

    StateSet() { reset(1u << 12); }

    [[nodiscard]] bool contains(const Key& key) const;
    void insert(const Key& key);
    [[nodiscard]] std::size_t size() const { return m_count; }

private:
    struct Slot {
        std::uint64_t taken = 0;
        std::uint32_t rest = 0;
        std::uint32_t used = 0;
    };
    void reset(std::size_t capacity);
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};
