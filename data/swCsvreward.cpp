/*
 * Makes a reward record from one row.
 */
#include "data/swCsvreward.h"

#include <utility>

void swCsvreward::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.unlocknum = readInt(cells);
    // Each list is as long as its own cell makes it, so the three can differ in length.
    record.rewardtype = readIntList(cells);
    record.rewardnum = readIntList(cells);
    record.probability = readIntList(cells);
    const int id = record.id;
    insert(id, std::move(record));
}
