#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

// What a table view asks of its owner. Indices run from 0 to numberOfCells() - 1.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    // A negative count counts as 0.
    [[nodiscard]] virtual int numberOfCells(TableView& table) = 0;
    // Only the height matters in a vertical table; the width is taken as given.
    [[nodiscard]] virtual Size cellSize(TableView& table, int index) = 0;
    // The cell to show for the index: one from `table.dequeueCell()` when there is one,
    // else a new `TableViewCell::create()`. nullptr leaves the place empty (logged once).
    [[nodiscard]] virtual TableViewCell* cellAtIndex(TableView& table, int index) = 0;
};

} // namespace engine
