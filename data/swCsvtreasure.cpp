/*
 * Parses treasure rows and finds a chest by the level that carries it.
 */
#include "data/swCsvtreasure.h"

#include <utility>

void swCsvtreasure::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.scenepos = readPoint(cells);
    record.gold = readInt(cells);
    record.unlocklevel = readInt(cells);
    const int id = record.id;
    insert(id, std::move(record));
}

// The scan goes on after a match, so if chests 2 and 5 share a level, 5 is returned.
int swCsvtreasure::GetIdByUnlockLevel(int level) const {
    int id = 0;
    for (const auto& [key, record] : records()) {
        if (record.unlocklevel == level) {
            id = key;
        }
    }
    return id;
}
