/*
 * Stores one row's id and its four texts.
 */
#include "data/swCsvlanguage.h"

#include <utility>

void swCsvlanguage::SetData(const std::vector<std::string>& cells) {
    beginRow();
    Record record;
    record.id = readInt(cells);
    // Cells have no quoting, so a comma inside a text would push the later texts one column on.
    record.des = readText(cells);
    record.CH = readText(cells);
    record.EN = readText(cells);
    record.TW = readText(cells);
    const int id = record.id;
    insert(id, std::move(record));
}
