/*
 * Lays nodes out in one line inside the scroll view's inner container. m_items holds the stacking
 * order, while the container, as the parent, keeps the nodes alive, so adding or removing an item
 * must change both. Each such change, and each change of margin, gravity or view size, ends in
 * refreshLayout, which measures the items, resizes the container and then places them. A clone
 * does not copy m_items; it fills the list from its own container once that has been adopted.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

ListView* ListView::create(Size viewSize, ScrollDirection direction) {
    ListView* list = create();
    if (list != nullptr) {
        // The direction goes in first, so the layout that setContentSize runs already uses the
        // right axis.
        list->setDirection(direction);
        list->setContentSize(viewSize);
    }
    return list;
}

bool ListView::init() {
    return ScrollView::init();
}

void ListView::pushBackItem(Node* item) {
    insertItem(item, m_items.size());
}

void ListView::insertItem(Node* item, std::size_t index) {
    if (item == nullptr) {
        return;
    }
    if (item->parent() != nullptr) {
        logError("ListView", "an item that already has a parent is not added; remove it first");
        return;
    }
    innerContainer()->addChild(item);
    // The index is clamped to the item count: with 3 items, index 9 inserts at 3, which is the
    // end.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())),
                   item);
    refreshLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= m_items.size()) {
        return;
    }
    // The pointer leaves m_items before the node leaves its parent, since detaching may release
    // the last reference. The item must not be used after that.
    Node* item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    refreshLayout();
}

void ListView::removeLastItem() {
    if (!m_items.empty()) {
        removeItem(m_items.size() - 1);
    }
}

void ListView::removeAllItems() {
    // The items move to a local vector, so m_items is already empty while they are being detached.
    // The clear() gives the moved-from vector a definite state, and one layout at the end serves
    // the whole batch.
    std::vector<Node*> items = std::move(m_items);
    m_items.clear();
    for (Node* item : items) {
        item->removeFromParent();
    }
    refreshLayout();
}

Node* ListView::item(std::size_t index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

Node* ListView::itemByTag(int tag) const {
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [tag](const Node* item) { return item->tag() == tag; });
    return found != m_items.end() ? *found : nullptr;
}

void ListView::setItemMargin(float margin) {
    m_itemMargin = margin;
    refreshLayout();
}

void ListView::setGravity(ListGravity gravity) {
    m_gravity = gravity;
    refreshLayout();
}

void ListView::setContentSize(Size size) {
    // The base class goes first because the layout reads the new view size. It only ever enlarges
    // the container; refreshLayout then brings it back to the stacked length.
    ScrollView::setContentSize(size);
    refreshLayout();
}

// Works in two passes: add up the length, then place. Three items 40 high with margin 10 give a
// total of 140; in a view 100 high they span 100 to 140, 50 to 90 and 0 to 40, first to last.
void ListView::refreshLayout() {
    if (innerContainer() == nullptr) {
        return;
    }
    bool vertical = direction() == ScrollDirection::Vertical;
    float total = 0;
    for (const Node* item : m_items) {
        Size size = item->contentSize();
        // The absolute scale is used so that a mirrored item, with negative scale, still takes up
        // positive room.
        total += vertical ? size.height * std::abs(item->scaleY())
                          : size.width * std::abs(item->scaleX());
    }
    // The check also keeps size() - 1 from wrapping round on an empty list.
    if (!m_items.empty()) {
        total += m_itemMargin * static_cast<float>(m_items.size() - 1);
    }
    Size view = contentSize();
    setInnerContainerSize(vertical ? Size{view.width, total} : Size{total, view.height});
    // Read back because the setter raises the size to at least the view's. With 140 units of items
    // in a view 200 high, the cursor starts at 200 and the short list hangs from the top.
    Size inner = innerContainerSize();

    // Across the list: 0 puts an item at the start edge, 1 at the far edge.
    float across = 0.5f;
    if (vertical) {
        across = m_gravity == ListGravity::Left    ? 0.0f
                 : m_gravity == ListGravity::Right ? 1.0f
                                                   : 0.5f;
    } else {
        across = m_gravity == ListGravity::Bottom ? 0.0f
                 : m_gravity == ListGravity::Top  ? 1.0f
                                                  : 0.5f;
    }
    float cursor = vertical ? inner.height : 0;
    for (Node* item : m_items) {
        Size size = item->contentSize();
        float w = size.width * std::abs(item->scaleX());
        float h = size.height * std::abs(item->scaleY());
        Vec2 anchor = item->anchorPoint();
        if (vertical) {
            // A position is that of the anchor point, so its share of the item is added to the
            // near edge. In a list 100 wide, a right-aligned item 40 wide with anchor 0.5 gets 60
            // + 20 = 80.
            float x = (inner.width - w) * across + anchor.x * w;
            float y = cursor - h + anchor.y * h;
            item->setPosition(x, y);
            cursor -= h + m_itemMargin;
        } else {
            float x = cursor + anchor.x * w;
            float y = (inner.height - h) * across + anchor.y * h;
            item->setPosition(x, y);
            cursor += w + m_itemMargin;
        }
    }
}

Node* ListView::cloneSelf() const {
    ListView* copy = createAutoreleased<ListView>();
    if (copy != nullptr) {
        copy->copyListViewPropertiesFrom(*this);
    }
    return copy;
}

void ListView::copyListViewPropertiesFrom(const ListView& other) {
    copyScrollViewPropertiesFrom(other);
    // Assigned directly, without the setters and their layout: the copy has no items yet, and
    // onContainerAdopted lays them out later with these values.
    m_itemMargin = other.m_itemMargin;
    m_gravity = other.m_gravity;
}

void ListView::onContainerAdopted() {
    // The pointers come from the copied container, so the clone's list refers to its own nodes and
    // not to the template's.
    m_items = innerContainer()->children();
    refreshLayout();
}

} // namespace engine
