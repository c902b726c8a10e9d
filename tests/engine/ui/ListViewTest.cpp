/*
 * Checks where a list puts its items by reading positions, container size and scroll offset right
 * after the calls that change them; no scene runs and no frames pass. Positions have y pointing
 * up, while items are laid out downwards from the container's top. An expected y is therefore the
 * container height minus what lies above the item and minus its own height. A small helper builds
 * tagged nodes, and the tag finds a node again after its index has moved.
 */
#include "engine/ui/ListView.h"

#include "engine/ui/Panel.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Node* item(float width, float height, int tag, Vec2 anchor = {0, 0}) {
    Node* node = Node::create();
    node->setContentSize({width, height});
    node->setAnchorPoint(anchor);
    node->setTag(tag);
    return node;
}

} // namespace

TEST(ListViewLayout, itemsStackFromTheTopWithTheMarginBetweenThem) {
    ListView* list = ListView::create({400, 300});
    list->setItemMargin(9);
    list->pushBackItem(item(400, 50, 1));
    list->pushBackItem(item(400, 80, 2, {0.5f, 0.5f}));
    list->pushBackItem(item(400, 30, 3));

    // 50 + 9 + 80 + 9 + 30 = 178, shorter than the view: the container is the view's size.
    EXPECT_EQ(list->innerContainerSize(), (Size{400, 300}));
    EXPECT_EQ(list->itemByTag(1)->position(), (Vec2{0, 250}));
    // The bottom edge is at 300 - 50 - 9 - 80 = 161. The centred anchor adds half the size, 200
    // and 40.
    EXPECT_EQ(list->itemByTag(2)->position(), (Vec2{200, 201})) << "anchor respected";
    EXPECT_EQ(list->itemByTag(3)->position(), (Vec2{0, 122}));

    // Taller than the view: the container grows and the first item stays at its top.
    for (int i = 4; i <= 6; ++i) {
        list->pushBackItem(item(400, 100, i));
    }
    float total = 50 + 80 + 30 + 300 + 9 * 5;
    EXPECT_EQ(list->innerContainerSize().height, total);
    EXPECT_EQ(list->itemByTag(1)->position().y, total - 50);
    EXPECT_EQ(list->itemByTag(6)->position().y, 0);
    // The total is 505, so the offset is 300 - 505 = -205.
    EXPECT_EQ(list->contentOffset().y, 300 - total) << "the top is shown";
}

TEST(ListViewLayout, insertingAndRemovingItemsLaysTheListOutAgain) {
    ListView* list = ListView::create({400, 300});
    list->setItemMargin(3);
    list->pushBackItem(item(400, 50, 1));
    list->pushBackItem(item(400, 50, 3));
    list->insertItem(item(400, 50, 2), 1);
    // An index past the end appends: with three items in the list, 99 becomes index 3.
    list->insertItem(item(400, 50, 9), 99);
    ASSERT_EQ(list->itemCount(), 4u);
    EXPECT_EQ(list->item(1)->tag(), 2);
    EXPECT_EQ(list->item(3)->tag(), 9);
    EXPECT_EQ(list->itemByTag(2)->position().y, 300 - 50 - 53);

    list->removeItem(0);
    list->removeItem(17); // out of range: ignored
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->itemByTag(2)->position().y, 250);
    EXPECT_EQ(list->itemByTag(1), nullptr);

    list->itemByTag(2)->setContentSize({400, 100});
    // The new size counts once the layout is refreshed: item 3 then sits at 147.
    list->refreshLayout();
    EXPECT_EQ(list->itemByTag(3)->position().y, 300 - 100 - 3 - 50);

    list->removeAllItems();
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(list->innerContainer()->childCount(), 0u);
}

TEST(ListViewLayout, gravityPlacesItemsAcrossTheList) {
    struct Case {
        ListGravity gravity;
        float x;
    };
    const Case cases[] = {
        {ListGravity::Left, 0}, {ListGravity::CenterHorizontal, 100}, {ListGravity::Right, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        ListView* list = ListView::create({400, 300});
        list->setGravity(c.gravity);
        list->pushBackItem(item(200, 50, 1));
        // The free width is 400 - 200 = 200, and the gravity leaves none, half or all of it on the
        // left.
        EXPECT_EQ(list->item(0)->position().x, c.x);
    }
}

TEST(ListViewLayout, scaledItemsTakeTheirScaledHeight) {
    ListView* list = ListView::create({400, 300});
    Node* big = item(400, 50, 1);
    big->setScale(2);
    list->pushBackItem(big);
    list->pushBackItem(item(400, 50, 2));
    // The first item takes 50 * 2 = 100 units, and with no margin set the next one follows
    // directly, at 150.
    EXPECT_EQ(list->item(1)->position().y, 300 - 100 - 50);
}

TEST(ListViewLayout, anItemThatAlreadyHasAParentIsRefused) {
    ListView* list = ListView::create({400, 300});
    Panel* other = Panel::create();
    Node* child = item(10, 10, 1);
    other->addChild(child);
    list->pushBackItem(child);
    // The refusal must leave the list empty and the child with its first parent.
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(child->parent(), other);
}
