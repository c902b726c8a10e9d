/*
 * Parses bonus-task rows into records keyed by the id read first, which is copied out before the
 * move.
 */
#include "data/swCsvtask.h"

#include <utility>

void swCsvtask::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.combo = readInt(cells);
    record.awardtype = readInt(cells);
    record.awardnum = readInt(cells);
    record.probability = readInt(cells);
    const int id = record.id;
    insert(id, std::move(record));
}
