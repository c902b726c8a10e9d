/*
 * Turns one row into a record; each read takes the next cell, so the reads must stay in column
 * order.
 */
#include "data/swCsvchallenge.h"

#include <utility>

void swCsvchallenge::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    record.faces = readIntList(cells);
    record.suits = readIntList(cells);
    record.colors = readIntList(cells);
    record.award = readInt(cells);
    const int id = record.id;
    insert(id, std::move(record));
}
