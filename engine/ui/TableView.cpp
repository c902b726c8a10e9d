/*
 * Keeps child cells in the inner container just for the rows that overlap the viewport. reloadData
 * asks the data source for count and sizes, turns them into bottom edges and ends in updateCells;
 * later offset changes reach updateCells through onContentOffsetChanged. A cell moves between
 * m_live, which holds bare pointers, and m_recycled, which holds references. m_updating blocks
 * re-entry while these lists change, and no cell is built before the first reloadData.
 */
#include "engine/ui/TableView.h"

#include "engine/base/Log.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <algorithm>
#include <string>

namespace engine {

TableView* TableView::create() {
    return createAutoreleased<TableView>();
}

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    TableView* table = create();
    if (table != nullptr) {
        // Loads nothing yet: the table stays empty until reloadData is called.
        table->setDataSource(dataSource);
        table->setContentSize(viewSize);
    }
    return table;
}

bool TableView::init() {
    return ScrollView::init();
}

void TableView::setFillOrder(TableFillOrder order) {
    if (m_fillOrder == order) {
        return;
    }
    m_fillOrder = order;
    if (m_loaded) {
        reloadData();
    }
}

// At least the view's height, so two cells of 40 and 60 in a 300-high view give 300, which lets a
// top-down table start at the view's top edge.
float TableView::containerHeight() const {
    float total = 0;
    for (const Size& size : m_cellSizes) {
        total += size.height;
    }
    return std::max(total, contentSize().height);
}

void TableView::reloadData() {
    // Stays set until the sizes, edges and offset agree, so an offset change raised in between
    // returns early instead of reading half-built lists.
    m_updating = true;
    // A copy, because recycle erases from m_live during the loop.
    std::vector<TableViewCell*> live = m_live;
    for (TableViewCell* cell : live) {
        recycle(cell);
    }
    m_cellSizes.clear();
    m_cellBottoms.clear();
    int count = m_dataSource != nullptr ? std::max(0, m_dataSource->numberOfCells(*this)) : 0;
    for (int i = 0; i < count; ++i) {
        Size size = m_dataSource->cellSize(*this, i);
        m_cellSizes.push_back({size.width, std::max(0.0f, size.height)});
    }
    float height = containerHeight();
    float edge = m_fillOrder == TableFillOrder::BottomUp ? 0 : height;
    // Heights 40 and 60 in a 300-high container give bottoms 260 and 200 for TopDown, and 0 and 40
    // for BottomUp.
    for (const Size& size : m_cellSizes) {
        if (m_fillOrder == TableFillOrder::BottomUp) {
            m_cellBottoms.push_back(edge);
            edge += size.height;
        } else {
            edge -= size.height;
            m_cellBottoms.push_back(edge);
        }
    }
    Vec2 offset = contentOffset();
    bool first = !m_loaded;
    m_loaded = true;
    Node* container = innerContainer();
    // Must come before the offset is chosen or clamped, since the scroll range depends on the
    // container's size.
    container->setContentSize({contentSize().width, height});
    if (first) {
        // For TopDown the minimum offset shows the top: a 300-high view of 1000 units starts at
        // -700.
        offset = m_fillOrder == TableFillOrder::TopDown ? minContentOffset() : maxContentOffset();
    }
    container->setPosition(clampOffset(offset));
    m_updating = false;
    updateCells();
}

TableViewCell* TableView::dequeueCell() {
    if (m_recycled.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_recycled.front().get();
    // Erasing the queue's entry drops its reference, which may be the last one; the autoreleased
    // reference keeps the cell alive until the caller has added it.
    cell->retain();
    cell->autorelease();
    m_recycled.erase(m_recycled.begin());
    return cell;
}

TableViewCell* TableView::cellAtIndex(int index) const {
    auto found = std::find_if(m_live.begin(), m_live.end(), [index](const TableViewCell* cell) {
        return cell->index() == index;
    });
    return found != m_live.end() ? *found : nullptr;
}

std::vector<TableViewCell*> TableView::liveCells() const {
    std::vector<TableViewCell*> cells = m_live;
    std::sort(cells.begin(), cells.end(), [](const TableViewCell* a, const TableViewCell* b) {
        return a->index() < b->index();
    });
    return cells;
}

Vec2 TableView::cellPosition(int index) const {
    if (index < 0 || index >= numberOfCells()) {
        return {};
    }
    return {0, m_cellBottoms[static_cast<std::size_t>(index)]};
}

void TableView::onContentOffsetChanged() {
    if (!m_loaded || m_updating) {
        return;
    }
    // Runs before the delegate is told, so tableScrolled finds the cells that match the new
    // offset.
    updateCells();
    if (m_delegate != nullptr) {
        m_delegate->tableScrolled(*this);
    }
}

void TableView::recycle(TableViewCell* cell) {
    // Removing the cell from the container may drop the last other reference, so this one carries
    // it over into the queue.
    Ref<TableViewCell> keep(cell);
    if (m_delegate != nullptr) {
        m_delegate->cellWillRecycle(*this, *cell);
    }
    m_live.erase(std::remove(m_live.begin(), m_live.end(), cell), m_live.end());
    cell->setIndex(TableViewCell::kNoIndex);
    if (cell->parent() != nullptr) {
        cell->removeFromParent();
    }
    m_recycled.push_back(keep);
}

void TableView::updateCells() {
    if (m_updating || m_dataSource == nullptr) {
        return;
    }
    // The delegate and the data source are called below; if they move the offset, the nested
    // update returns at once and leaves m_live alone.
    m_updating = true;
    // The visible span in the container's space.
    float low = -contentOffset().y;
    // An offset of -200 in a 300-high view gives the span 200 to 500.
    float high = low + contentSize().height;
    auto inView = [&](std::size_t i) {
        float bottom = m_cellBottoms[i];
        return bottom < high && bottom + m_cellSizes[i].height > low;
    };
    // Cells that left the view are queued first, so dequeueCell can hand them out again in the
    // loop below. Cells still in view are not touched.
    std::vector<TableViewCell*> live = m_live;
    for (TableViewCell* cell : live) {
        int index = cell->index();
        if (index < 0 || index >= numberOfCells() || !inView(static_cast<std::size_t>(index))) {
            recycle(cell);
        }
    }
    for (std::size_t i = 0; i < m_cellSizes.size(); ++i) {
        int index = static_cast<int>(i);
        if (!inView(i) || cellAtIndex(index) != nullptr) {
            continue;
        }
        TableViewCell* cell = m_dataSource->cellAtIndex(*this, index);
        if (cell == nullptr) {
            logError("TableView", "the data source gave no cell for index " + std::to_string(i));
            continue;
        }
        // Without this check a cell already on screen would be moved to the new index and stand in
        // m_live twice.
        if (std::find(m_live.begin(), m_live.end(), cell) != m_live.end()) {
            logError("TableView", "the data source gave a cell that is still shown for index " +
                                      std::to_string(cell->index()) + "; dequeue or create one");
            continue;
        }
        cell->setIndex(index);
        // With this anchor the position is the lower-left corner, which is what m_cellBottoms
        // holds.
        cell->setAnchorPoint({0, 0});
        cell->setContentSize(m_cellSizes[i]);
        cell->setPosition(0, m_cellBottoms[i]);
        if (cell->parent() != innerContainer()) {
            if (cell->parent() != nullptr) {
                cell->removeFromParent(false);
            }
            innerContainer()->addChild(cell);
        }
        m_live.push_back(cell);
    }
    m_updating = false;
}

Node* TableView::cloneSelf() const {
    TableView* copy = createAutoreleased<TableView>();
    if (copy != nullptr) {
        copy->copyTableViewPropertiesFrom(*this);
    }
    return copy;
}

// m_loaded stays false in the copy, so its first reloadData shows cell 0.
void TableView::copyTableViewPropertiesFrom(const TableView& other) {
    copyScrollViewPropertiesFrom(other);
    m_fillOrder = other.m_fillOrder;
}

void TableView::onContainerAdopted() {
    // Cells belong to a data source, which a clone does not have.
    innerContainer()->removeAllChildren();
}

} // namespace engine
