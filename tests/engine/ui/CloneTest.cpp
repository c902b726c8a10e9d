/*
 * Checks that cloning a widget gives a separate copy of the same class with the same properties
 * and children. The tests build a template, clone it through the base Node interface, compare the
 * two, then change the copy and look at the template again. What ties a widget to its owner is
 * left out of the copy: touch callbacks and a table's data source have to be set again. Lists and
 * tables also check that the inner container is not shared or duplicated.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Clones through Node, so the virtual clone() has to produce the derived class; one that fell back
// to a base class would fail the cast and return null. EXPECT is used because ASSERT needs a
// function that returns void.
template <class T> T* cloneOf(const Node& node) {
    Node* copy = node.clone();
    EXPECT_NE(copy, nullptr);
    auto* typed = dynamic_cast<T*>(copy);
    EXPECT_NE(typed, nullptr) << "a clone keeps its class";
    return typed;
}

} // namespace

TEST(WidgetClone, aCloneCopiesEveryPropertyAndIsIndependentOfItsTemplate) {
    uitest::TempResources resources;
    resources.writePicture("item.png", 300, 90);
    resources.writePicture("reward.png", 60, 60);
    resources.writePicture("digits.png", 110, 20);

    Panel* item = Panel::create({300, 90});
    item->setName("bg");
    item->setBackgroundColor({10, 20, 30});
    item->setBackgroundOpacity(77);
    item->setTouchEnabled(true);
    item->setSwallowTouches(false);
    item->setTouchCallback([](Widget&, TouchPhase) {});
    Text* des = Text::create("Win 3 levels", 28);
    des->setName("des");
    des->setTextAreaSize({200, 60});
    des->setHorizontalAlignment(HorizontalAlignment::Right);
    item->addChild(des, 2);
    ImageView* reward = ImageView::create("reward.png", PictureKind::File);
    reward->setName("reward");
    item->addChild(reward);
    // Three characters in cells 10 wide and 20 high, which is where the copy's expected size of 30
    // x 20 comes from.
    TextAtlas* num = TextAtlas::create("250", "digits.png", 10, 20, '0');
    num->setName("num");
    reward->addChild(num);

    Panel* copy = cloneOf<Panel>(*item);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->backgroundColor(), (Color3{10, 20, 30}));
    EXPECT_EQ(copy->backgroundOpacity(), 77);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isSwallowingTouches());
    auto* copyDes = dynamic_cast<Text*>(copy->childByName("des"));
    ASSERT_NE(copyDes, nullptr);
    EXPECT_EQ(copyDes->text(), "Win 3 levels");
    EXPECT_EQ(copyDes->contentSize(), (Size{200, 60}));
    EXPECT_EQ(copyDes->horizontalAlignment(), HorizontalAlignment::Right);
    // The z order was given to addChild, not set on the label, so cloning must carry it over when
    // it adds the children again.
    EXPECT_EQ(copyDes->localZOrder(), 2);
    // The number is a child of "reward", not of the copied panel itself, so finding it also shows
    // that deeper levels are cloned.
    auto* copyNum = dynamic_cast<TextAtlas*>(copy->findDescendant("num"));
    ASSERT_NE(copyNum, nullptr);
    EXPECT_EQ(copyNum->contentSize(), (Size{30, 20}));
    EXPECT_EQ(dynamic_cast<ImageView*>(copy->childByName("reward"))->picture().name(),
              "reward.png");

    // Changes the copy at several depths. If a label or child list were shared, the template would
    // show it: reward must still have one child after its copy gains a second.
    copyDes->setText("changed");
    copyNum->setText("1");
    copy->childByName("reward")->addChild(Node::create());
    copy->setTag(4);
    EXPECT_EQ(des->text(), "Win 3 levels");
    EXPECT_EQ(num->text(), "250");
    EXPECT_EQ(reward->childCount(), 1u);
    EXPECT_EQ(item->tag(), 0);

    // Callbacks belong to the owner that set them, not to the template's copies.
    EXPECT_TRUE(item->hasTouchCallback());
    EXPECT_FALSE(copy->hasTouchCallback());
}

TEST(WidgetClone, buttonsAndBarsKeepTheirStateInACopy) {
    uitest::TempResources resources;
    resources.writePicture("n.png", 100, 40);
    resources.writePicture("bar.png", 200, 10);
    Button* button = Button::create("n.png", "", "", PictureKind::File);
    // Not bright affects only the look, so the copy is still expected to take touches below.
    button->setBright(false);
    button->setTitleText("Play");
    button->setPressedZoom(0.2f);
    LoadingBar* bar = LoadingBar::create("bar.png", PictureKind::File, 42);
    bar->setDirection(LoadingBarDirection::RightToLeft);

    Button* buttonCopy = cloneOf<Button>(*button);
    LoadingBar* barCopy = cloneOf<LoadingBar>(*bar);
    EXPECT_FALSE(buttonCopy->isBright());
    EXPECT_EQ(buttonCopy->titleText(), "Play");
    EXPECT_FLOAT_EQ(buttonCopy->pressedZoom(), 0.2f);
    EXPECT_EQ(buttonCopy->contentSize(), (Size{100, 40}));
    EXPECT_TRUE(buttonCopy->isTouchEnabled());
    EXPECT_FLOAT_EQ(barCopy->percent(), 42);
    EXPECT_EQ(barCopy->direction(), LoadingBarDirection::RightToLeft);
    // The template must stay at 42 after its copy moves to 90.
    barCopy->setPercent(90);
    EXPECT_FLOAT_EQ(bar->percent(), 42);
}

TEST(WidgetClone, aClonedListHasItsOwnContainerAndItems) {
    ListView* list = ListView::create({300, 200});
    list->setItemMargin(9);
    for (int i = 1; i <= 3; ++i) {
        Node* entry = Node::create();
        entry->setContentSize({300, 100});
        entry->setTag(i);
        list->pushBackItem(entry);
    }
    // Three items 100 high exceed the 200-high view, so the list is cloned while scrolled.
    list->setContentOffset({0, -50});

    ListView* copy = cloneOf<ListView>(*list);
    ASSERT_NE(copy, nullptr);
    // A clone that made its own container and also copied the template's as an ordinary child
    // would end up with two.
    EXPECT_EQ(copy->childCount(), 1u) << "exactly one inner container";
    ASSERT_NE(copy->innerContainer(), nullptr);
    EXPECT_NE(copy->innerContainer(), list->innerContainer());
    ASSERT_EQ(copy->itemCount(), 3u);
    EXPECT_FLOAT_EQ(copy->itemMargin(), 9);
    EXPECT_EQ(copy->item(2)->tag(), 3);
    // Items must hang under the copy's own container; item lookups and scrolling would otherwise
    // work on different nodes.
    EXPECT_EQ(copy->item(0)->parent(), copy->innerContainer());
    EXPECT_EQ(copy->item(1)->position(), list->item(1)->position());

    // Removing and adding in the copy leaves it with three items again, so the template's first
    // tag is checked as well as its counts.
    copy->removeItem(0);
    copy->pushBackItem(Node::create());
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->item(0)->tag(), 1);
    EXPECT_EQ(list->innerContainer()->childCount(), 3u);
}

TEST(WidgetClone, aClonedTableHasNoDataSourceAndNoCells) {
    struct Source : TableViewDataSource {
        int numberOfCells(TableView&) override { return 5; }
        Size cellSize(TableView&, int) override { return {100, 100}; }
        // Reuses a cell the table has set aside and makes a new one only when there is none.
        TableViewCell* cellAtIndex(TableView& table, int) override {
            TableViewCell* cell = table.dequeueCell();
            return cell != nullptr ? cell : TableViewCell::create();
        }
    } source;
    TableView* table = TableView::create(&source, {100, 250});
    table->setFillOrder(TableFillOrder::BottomUp);
    table->reloadData();
    // Cells 100 high in a 250-high view: two fit whole and a third shows in part, so three of the
    // five are live.
    ASSERT_EQ(table->liveCells().size(), 3u);

    TableView* copy = cloneOf<TableView>(*table);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dataSource(), nullptr);
    EXPECT_EQ(copy->fillOrder(), TableFillOrder::BottomUp);
    // Cells are made on request from the data source, so a copy without one starts empty instead
    // of cloning the live cells.
    EXPECT_EQ(copy->innerContainer()->childCount(), 0u);
    // The source has to be set before reloadData(), which asks it for the cells. The copy then
    // fills itself, while the template keeps its own three.
    copy->setDataSource(&source);
    copy->reloadData();
    EXPECT_EQ(copy->liveCells().size(), 3u);
    EXPECT_EQ(table->innerContainer()->childCount(), 3u);
}
