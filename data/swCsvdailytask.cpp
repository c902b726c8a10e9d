/*
 * Fills a task record from six integer cells.
 */
#include "data/swCsvdailytask.h"

#include <utility>

void swCsvdailytask::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.target_type = readInt(cells);
    record.target_num = readInt(cells);
    record.reward_type = readInt(cells);
    record.reward_num = readInt(cells);
    record.des = readInt(cells);
    const int id = record.id;
    // A row whose id is already stored is dropped here without a log line.
    insert(id, std::move(record));
}
