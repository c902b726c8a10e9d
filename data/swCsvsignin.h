#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvsigninRecord {
    std::int32_t day = 0;         // day number 1 to 7, the key
    std::int32_t reward_type = 0; // 1 gold, 2 wild cards, 3 tickets, 4 days of shorter hourly bonus
    std::int32_t reward_num = 0;  // amount of the reward
    std::string file;             // picture of the day's reward

    bool operator==(const swCsvsigninRecord&) const = default;
};

// The "signin" table: one row per day of the seven-day sign-in cycle.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvsignin : public swCsvTable<swCsvsigninRecord> {
public:
    using Record = swCsvsigninRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getday(int id) const { return field(id, &Record::day); }
    [[nodiscard]] std::int32_t Getreward_type(int id) const {
        return field(id, &Record::reward_type);
    }
    [[nodiscard]] std::int32_t Getreward_num(int id) const {
        return field(id, &Record::reward_num);
    }
    [[nodiscard]] std::string Getfile(int id) const { return field(id, &Record::file); }
};
