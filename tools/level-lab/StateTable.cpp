/*
 * Linear probing from a mixed hash, shared by lookup and storage. Entries are never removed
 * singly, so a probe may stop at the first unused one.
 */
#include "tools/level-lab/StateTable.h"

#include <utility>

std::uint64_t StateTable::hash(const Key& key) {
    // splitmix64 of both words.
    std::uint64_t x = key.taken ^ (static_cast<std::uint64_t>(key.rest) * 0x9E3779B97F4A7C15ULL);
    // The tables index by the low bits alone; these shifts fold the high bits down into them.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// The pointer holds only until the next put or clear, since growth replaces the array.
const StateTable::Entry* StateTable::find(const Key& key) const {
    for (std::size_t i = hash(key) & m_mask;; i = (i + 1) & m_mask) {
        const Entry& entry = m_entries[i];
        if (!entry.used) {
            return nullptr;
        }
        if (entry.key == key) {
            return &entry;
        }
    }
}

void StateTable::put(const Key& key, std::int32_t value, std::int16_t move) {
    // With 4096 entries, 2048 fit and the next put doubles the table first.
    if ((m_count + 1) * 2 > m_entries.size()) {
        grow();
    }
    for (std::size_t i = hash(key) & m_mask;; i = (i + 1) & m_mask) {
        Entry& entry = m_entries[i];
        if (!entry.used) {
            entry = {key, value, move, true};
            ++m_count;
            return;
        }
        if (entry.key == key) {
            entry.value = value;
            entry.move = move;
            return;
        }
    }
}

void StateTable::clear() {
    reset(1u << 12);
}

void StateTable::reset(std::size_t capacity) {
    m_entries.assign(capacity, Entry{});
    m_mask = capacity - 1;
    m_count = 0;
}

void StateTable::grow() {
    std::vector<Entry> old = std::move(m_entries);
    // Resetting first zeroes the count and doubles the room, so the puts below cannot grow again.
    reset(old.size() * 2);
    for (const Entry& entry : old) {
        if (entry.used) {
            put(entry.key, entry.value, entry.move);
        }
    }
}
