#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvtreasureRecord {
    std::int32_t id = 0; // chest id, the key
    engine::Vec2
        scenepos; // where the chest sits on the map (informative; the chest follows its button)
    std::int32_t gold = 0; // gold in the chest
    std::int32_t unlocklevel =
        0; // level whose button carries the chest; winning it opens the chest

    bool operator==(const swCsvtreasureRecord&) const = default;
};

// The "treasure" table: treasure chests on level buttons.
// Getters return the column of the row with the given id, or 0, an empty text, an empty
// list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvtreasure : public swCsvTable<swCsvtreasureRecord> {
public:
    using Record = swCsvtreasureRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] engine::Vec2 Getscenepos(int id) const { return field(id, &Record::scenepos); }
    [[nodiscard]] std::int32_t Getgold(int id) const { return field(id, &Record::gold); }
    [[nodiscard]] std::int32_t Getunlocklevel(int id) const {
        return field(id, &Record::unlocklevel);
    }

    // The id of the last row, in ascending id order, whose unlocklevel is level; 0 if none.
    [[nodiscard]] int GetIdByUnlockLevel(int level) const;
};
