#pragma once

#include <cstdint>
#include <vector>

// An open-addressing hash table from a search state to a small value, for the solver's
// memo. A state is the set of layout cards taken (one bit per card, up to 64 cards) and
// 32 bits of the rest (stock position, waste rank, dead draws, combo, goal progress).
// Grows by doubling at half load; never shrinks. Not thread-safe: one table per search.
class StateTable {
public:
    struct Key {
        std::uint64_t taken = 0;
        std::uint32_t rest = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::int32_t value = 0;
        std::int16_t move = 0;
        bool used = false;
    };

    StateTable() { reset(1u << 12); }

    // The entry for the key, or nullptr.
    [[nodiscard]] const Entry* find(const Key& key) const;
    // Stores (or replaces) the value for the key.
    void put(const Key& key, std::int32_t value, std::int16_t move = 0);
    [[nodiscard]] std::size_t size() const { return m_count; }
    void clear();

    // The hash both tables use.
    [[nodiscard]] static std::uint64_t hash(const Key& key);

private:
    void reset(std::size_t capacity);
    void grow();

    std::vector<Entry> m_entries;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};
