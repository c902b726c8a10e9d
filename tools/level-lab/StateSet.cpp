/*
 * Membership by linear probing: lookup and insertion walk the same slots from the key's hash, so
 * the first unused slot proves a key absent.
 */
#include "tools/level-lab/StateSet.h"

#include <utility>

bool StateSet::contains(const Key& key) const {
    for (std::size_t i = StateTable::hash(key) & m_mask;; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.used == 0) {
            return false;
        }
        if (slot.taken == key.taken && slot.rest == key.rest) {
            return true;
        }
    }
}

void StateSet::insert(const Key& key) {
    // Tested before the probe, so a key already present can also cause growth. With 4096 slots the
    // 3073rd key doubles them; the free slots left end every probe.
    if ((m_count + 1) * 4 > m_slots.size() * 3) {
        grow();
    }
    for (std::size_t i = StateTable::hash(key) & m_mask;; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.used == 0) {
            slot = {key.taken, key.rest, 1};
            ++m_count;
            return;
        }
        if (slot.taken == key.taken && slot.rest == key.rest) {
            return;
        }
    }
}

void StateSet::reset(std::size_t capacity) {
    m_slots.assign(capacity, Slot{});
    // Works as a mask only while the capacity is a power of two.
    m_mask = capacity - 1;
    m_count = 0;
}

void StateSet::grow() {
    std::vector<Slot> old = std::move(m_slots);
    reset(old.size() * 2);
    for (const Slot& slot : old) {
        if (slot.used != 0) {
            insert({slot.taken, slot.rest});
        }
    }
}
