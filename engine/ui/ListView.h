#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

// Where items sit across the list: the first three for a vertical list, the last three for
// a horizontal one (the others then count as centred).
enum class ListGravity { Left, CenterHorizontal, Right, Top, CenterVertical, Bottom };

// A scroll view that stacks its items: a vertical list top to bottom (first item at the
// top), a horizontal one left to right, with `itemMargin` units between neighbours (none
// before the first or after the last). Each item takes its content size times its scale;
// its anchor point is respected.
//
// The list lays its items out whenever items are added, inserted or removed, or the margin
// or gravity change; call refreshLayout() after changing an item's size. The inner container
// grows to the stacked length (at least the view's size).
//
// Items are any nodes; the list retains them as children of its inner container.
class ListView : public ScrollView {
public:
    static ListView* create();
    static ListView* create(Size viewSize, ScrollDirection direction = ScrollDirection::Vertical);

    void pushBackItem(Node* item);
    // `index` past the end appends.
    void insertItem(Node* item, std::size_t index);
    // Indices out of range are ignored.
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();

    [[nodiscard]] const std::vector<Node*>& items() const { return m_items; }
    [[nodiscard]] std::size_t itemCount() const { return m_items.size(); }
    // nullptr when out of range.
    [[nodiscard]] Node* item(std::size_t index) const;
    // The first item with the tag, or nullptr (task lists find their items by tag).
    [[nodiscard]] Node* itemByTag(int tag) const;

    void setItemMargin(float margin);
    [[nodiscard]] float itemMargin() const { return m_itemMargin; }
    void setGravity(ListGravity gravity);
    [[nodiscard]] ListGravity gravity() const { return m_gravity; }

    void refreshLayout();

    void setContentSize(Size size) override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    ListView() = default;
    bool init() override;

    [[nodiscard]] Node* cloneSelf() const override;
    void copyListViewPropertiesFrom(const ListView& other);
    void onContainerAdopted() override;

private:
    std::vector<Node*> m_items; // children of the inner container; non-owning
    float m_itemMargin = 0;
    ListGravity m_gravity = ListGravity::CenterHorizontal;
};

} // namespace engine
