#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <vector>

namespace engine {

enum class TableFillOrder {
    TopDown,  // cell 0 at the top
    BottomUp, // cell 0 at the bottom, later cells above it
};

// A vertical scrolling table whose cells come from a data source and are recycled.
//
// Only the cells whose vertical span overlaps the viewport exist (no extra margin; a cell
// that only touches the viewport's edge does not). When a cell leaves the view the delegate
// hears `cellWillRecycle` and the cell goes to the recycle queue, from which the data source
// takes it again with `dequeueCell()`.
//
// Offsets: as in ScrollView. When the cells are shorter than the view, bottom-up tables keep
// cell 0 on the view's bottom edge and top-down tables keep it on the top edge.
//
// The data source and delegate are not owned; they must outlive the table or be cleared
// (the usual owner is the layer that holds the table). A clone has neither and no cells.
class TableView : public ScrollView {
public:
    static TableView* create();
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    [[nodiscard]] TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] TableViewDelegate* delegate() const { return m_delegate; }

    void setFillOrder(TableFillOrder order);
    [[nodiscard]] TableFillOrder fillOrder() const { return m_fillOrder; }

    // Recycles every live cell, asks the data source for the count and sizes again, keeps
    // the offset (clamped to the new range) and builds the cells now in view. The first load
    // shows cell 0 (the top for TopDown, the bottom for BottomUp).
    void reloadData();

    // A recycled cell, or nullptr when the queue is empty. The cell is autoreleased: add it
    // (by returning it from cellAtIndex) within the frame.
    [[nodiscard]] TableViewCell* dequeueCell();
    // The live cell showing the index, or nullptr when it is not in view.
    [[nodiscard]] TableViewCell* cellAtIndex(int index) const;
    // The live cells, lowest index first.
    [[nodiscard]] std::vector<TableViewCell*> liveCells() const;
    [[nodiscard]] std::size_t recycledCellCount() const { return m_recycled.size(); }
    [[nodiscard]] int numberOfCells() const { return static_cast<int>(m_cellSizes.size()); }
    // Where the cell of the index sits in the inner container (its lower-left corner).
    [[nodiscard]] Vec2 cellPosition(int index) const;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    TableView() = default;
    bool init() override;

    void onContentOffsetChanged() override;
    [[nodiscard]] Node* cloneSelf() const override;
    void copyTableViewPropertiesFrom(const TableView& other);
    void onContainerAdopted() override;

private:
    void updateCells();
    void recycle(TableViewCell* cell);
    [[nodiscard]] float containerHeight() const;

    TableViewDataSource* m_dataSource = nullptr; // not owned
    TableViewDelegate* m_delegate = nullptr;     // not owned
    TableFillOrder m_fillOrder = TableFillOrder::TopDown;
    bool m_loaded = false;
    bool m_updating = false;
    std::vector<Size> m_cellSizes;
    // Bottom edge of each cell inside the container.
    std::vector<float> m_cellBottoms;
    std::vector<TableViewCell*> m_live; // children of the container; non-owning
    std::vector<Ref<TableViewCell>> m_recycled;
};

} // namespace engine
