#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvtaskRecord {
    std::int32_t id = 0;        // task id, the key
    std::int32_t combo = 0;     // cards collected in a row that complete the task
    std::int32_t awardtype = 0; // 1 coins (the level's combonum), 2 extra stock cards, 3 wild cards
    std::int32_t awardnum = 0;  // cards given for award types 2 and 3
    std::int32_t probability = 0; // chance of the row in percent; rows 1 to 3 add up to 100

    bool operator==(const swCsvtaskRecord&) const = default;
};

// The "task" table: the in-game bonus tasks; the game draws among rows 1 to 3 by probability.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvtask : public swCsvTable<swCsvtaskRecord> {
public:
    using Record = swCsvtaskRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::int32_t Getcombo(int id) const { return field(id, &Record::combo); }
    [[nodiscard]] std::int32_t Getawardtype(int id) const { return field(id, &Record::awardtype); }
    [[nodiscard]] std::int32_t Getawardnum(int id) const { return field(id, &Record::awardnum); }
    [[nodiscard]] std::int32_t Getprobability(int id) const {
        return field(id, &Record::probability);
    }
};
