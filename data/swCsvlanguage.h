#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvlanguageRecord {
    std::int32_t id = 0; // text id, the key
    std::string des;     // the authors' note on the text (not shown)
    std::string CH;      // simplified Chinese
    std::string EN;      // English
    std::string TW;      // traditional Chinese

    bool operator==(const swCsvlanguageRecord&) const = default;
};

// The "language" table: player-visible texts in three languages (UTF-8).
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvlanguage : public swCsvTable<swCsvlanguageRecord> {
public:
    using Record = swCsvlanguageRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::string Getdes(int id) const { return field(id, &Record::des); }
    [[nodiscard]] std::string GetCH(int id) const { return field(id, &Record::CH); }
    [[nodiscard]] std::string GetEN(int id) const { return field(id, &Record::EN); }
    [[nodiscard]] std::string GetTW(int id) const { return field(id, &Record::TW); }
};
