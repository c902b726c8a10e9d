#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvdailytaskRecord {
    std::int32_t id = 0;          // task id, the key
    std::int32_t target_type = 0; // counter watched: 1 wins, 2 three-star wins, 3 combos of four, 4
                                  // extra cards bought, 5 wild card used, 6 the other tasks
    std::int32_t target_num = 0;  // counter value that completes the task
    std::int32_t reward_type = 0; // 1 gold, 2 wild cards
    std::int32_t reward_num = 0;  // amount of the reward
    std::int32_t des = 0; // language id of the description, a format with integer placeholders

    bool operator==(const swCsvdailytaskRecord&) const = default;
};

// The "dailytask" table: the day's achievement tasks of the task dialog.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvdailytask : public swCsvTable<swCsvdailytaskRecord> {
public:
    using Record = swCsvdailytaskRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::int32_t Gettarget_type(int id) const {
        return field(id, &Record::target_type);
    }
    [[nodiscard]] std::int32_t Gettarget_num(int id) const {
        return field(id, &Record::target_num);
    }
    [[nodiscard]] std::int32_t Getreward_type(int id) const {
        return field(id, &Record::reward_type);
    }
    [[nodiscard]] std::int32_t Getreward_num(int id) const {
        return field(id, &Record::reward_num);
    }
    [[nodiscard]] std::int32_t Getdes(int id) const { return field(id, &Record::des); }
};
