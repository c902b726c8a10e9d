/*
 * Parses sign-in rows; the reads name no column, so their order decides which cell fills which
 * field.
 */
#include "data/swCsvsignin.h"

#include <utility>

void swCsvsignin::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.day = readInt(cells);
    record.reward_type = readInt(cells);
    record.reward_num = readInt(cells);
    record.file = readText(cells);
    const int id = record.day;
    insert(id, std::move(record));
}
