#pragma once

#include "data/StringConvert.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The shape every data table shares: records keyed by the integer in the first cell of
// their row, kept in ascending id order, and the column cursor that SetData reads with.
//
// A row with fewer cells than the table has columns reads the missing cells as empty
// (0, empty text, empty list, (0, 0)); cells past the last column are ignored. The first
// row with an id wins: a later row with the same id is dropped.
template <typename Record> class swCsvTable {
public:
    // The whole record, or nullptr when no row has that id. The pointer lives as long as
    // the table.
    [[nodiscard]] const Record* GetByID(int id) const {
        const auto found = m_records.find(id);
        return found == m_records.end() ? nullptr : &found->second;
    }

    // Every record in ascending id order.
    [[nodiscard]] const std::map<int, Record>& records() const { return m_records; }
    [[nodiscard]] std::size_t size() const { return m_records.size(); }

protected:
    // A copy of one field of the row with that id, or the field type's default
    // (0, empty text, empty list, (0, 0)) when there is no such row.
    template <typename Field> [[nodiscard]] Field field(int id, Field Record::*member) const {
        const Record* record = GetByID(id);
        return record ? record->*member : Field{};
    }

    // Starts a row: the cursor goes back to cell 0.
    void beginRow() { m_cursor = 0; }

    [[nodiscard]] std::int32_t readInt(const std::vector<std::string>& cells) {
        return StringToInt(nextCell(cells));
    }
    [[nodiscard]] std::string readText(const std::vector<std::string>& cells) {
        return std::string(nextCell(cells));
    }
    [[nodiscard]] std::vector<std::int32_t> readIntList(const std::vector<std::string>& cells) {
        std::vector<std::int32_t> list;
        StringToIntVec(nextCell(cells), '|', list);
        return list;
    }
    [[nodiscard]] engine::Vec2 readPoint(const std::vector<std::string>& cells) {
        engine::Vec2 point;
        StringToVec2(nextCell(cells), point);
        return point;
    }

    // Keeps the first record of an id; returns false when the id was taken already.
    bool insert(int id, Record record) { return m_records.emplace(id, std::move(record)).second; }

private:
    [[nodiscard]] std::string_view nextCell(const std::vector<std::string>& cells) {
        const std::size_t index = static_cast<std::size_t>(m_cursor++);
        return index < cells.size() ? std::string_view(cells[index]) : std::string_view();
    }

    std::map<int, Record> m_records;
    int m_cursor = 0;
};
