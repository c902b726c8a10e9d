#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvrewardRecord {
    std::int32_t id = 0;                   // tier id, the key
    std::int32_t unlocknum = 0;            // completed challenge levels from which the tier applies
    std::vector<std::int32_t> rewardtype;  // the six slots' reward kinds
    std::vector<std::int32_t> rewardnum;   // the six slots' amounts
    std::vector<std::int32_t> probability; // the slot odds, for the authors (the wheel has its own)

    bool operator==(const swCsvrewardRecord&) const = default;
};

// The "reward" table: the reward tiers of the daily spin wheel, walked in id order.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvreward : public swCsvTable<swCsvrewardRecord> {
public:
    using Record = swCsvrewardRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::int32_t Getunlocknum(int id) const { return field(id, &Record::unlocknum); }
    [[nodiscard]] std::vector<std::int32_t> Getrewardtype(int id) const {
        return field(id, &Record::rewardtype);
    }
    [[nodiscard]] std::vector<std::int32_t> Getrewardnum(int id) const {
        return field(id, &Record::rewardnum);
    }
    [[nodiscard]] std::vector<std::int32_t> Getprobability(int id) const {
        return field(id, &Record::probability);
    }
};
