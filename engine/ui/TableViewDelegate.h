#pragma once

namespace engine {

class TableView;
class TableViewCell;

// Optional notifications of a table view.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // A cell leaves the view (scrolled out, or every cell on reloadData). Called while the
    // cell is still in the table at its place, so its world positions are still valid; right
    // after it the cell is taken out and queued for dequeueCell().
    virtual void cellWillRecycle(TableView& table, TableViewCell& cell) {
        (void)table;
        (void)cell;
    }
    // The content offset changed.
    virtual void tableScrolled(TableView& table) { (void)table; }
};

} // namespace engine
