#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvchapterRecord {
    std::int32_t id = 0;      // chapter id, the key
    std::string tex;          // picture file of the chapter's map cell; its size is the cell's size
    std::int32_t startid = 0; // first level id
    std::int32_t endid = 0;   // last level id
    std::vector<std::int32_t> challengeid; // level ids of the chapter's challenge levels
    std::vector<std::int32_t> treasureid;  // treasure ids of the chapter's chests

    bool operator==(const swCsvchapterRecord&) const = default;
};

// The "chapter" table: one row per chapter of the map.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvchapter : public swCsvTable<swCsvchapterRecord> {
public:
    using Record = swCsvchapterRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::string Gettex(int id) const { return field(id, &Record::tex); }
    [[nodiscard]] std::int32_t Getstartid(int id) const { return field(id, &Record::startid); }
    [[nodiscard]] std::int32_t Getendid(int id) const { return field(id, &Record::endid); }
    [[nodiscard]] std::vector<std::int32_t> Getchallengeid(int id) const {
        return field(id, &Record::challengeid);
    }
    [[nodiscard]] std::vector<std::int32_t> Gettreasureid(int id) const {
        return field(id, &Record::treasureid);
    }
};
