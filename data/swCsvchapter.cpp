/*
 * Builds a chapter record from one row and stores it under its id.
 */
#include "data/swCsvchapter.h"

#include <utility>

void swCsvchapter::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.tex = readText(cells);
    record.startid = readInt(cells);
    record.endid = readInt(cells);
    // A list cell is split at '|': "3||5" gives 3, 0, 5.
    record.challengeid = readIntList(cells);
    record.treasureid = readIntList(cells);
    const int id = record.id;
    insert(id, std::move(record));
}
