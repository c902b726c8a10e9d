#pragma once

#include "data/swCsvTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct swCsvchallengeRecord {
    std::int32_t id = 0;              // goal id, the key
    std::vector<std::int32_t> faces;  // rank 1 to 13 of each step, or 0
    std::vector<std::int32_t> suits;  // suit 1 to 4 of each step, or 0
    std::vector<std::int32_t> colors; // colour of each step: 1 black, other non-zero red, or 0
    std::int32_t award = 0;           // gold value of the goal

    bool operator==(const swCsvchallengeRecord&) const = default;
};

// The "challenge" table: one row per challenge goal; step n is (faces[n], suits[n], colors[n]), 0
// accepting any card. Getters return the column of the row with the given id, or 0, an empty text,
// an empty list or (0, 0) when there is none; texts, lists and points are copies.
class swCsvchallenge : public swCsvTable<swCsvchallengeRecord> {
public:
    using Record = swCsvchallengeRecord;

    // Turns the cells of one row into a record, in column order.
    void SetData(const std::vector<std::string>& cells);

    [[nodiscard]] std::int32_t Getid(int id) const { return field(id, &Record::id); }
    [[nodiscard]] std::vector<std::int32_t> Getfaces(int id) const {
        return field(id, &Record::faces);
    }
    [[nodiscard]] std::vector<std::int32_t> Getsuits(int id) const {
        return field(id, &Record::suits);
    }
    [[nodiscard]] std::vector<std::int32_t> Getcolors(int id) const {
        return field(id, &Record::colors);
    }
    [[nodiscard]] std::int32_t Getaward(int id) const { return field(id, &Record::award); }
};
