/*
 * Drives a table view through loading, scrolling, reloading and dragging, and compares the cells
 * it keeps alive with those that overlap the viewport. One class plays both data source and
 * delegate, so requests for cells and notices of recycling land in a single ordered event list. An
 * offset of (0, -d) shows the content from d to d plus the view height, and the expected indices
 * follow from that span. The fixture runs a scene under a headless driver, which supplies the
 * touches and frames for the drag and bounce tests.
 */
#include "engine/ui/TableView.h"

#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Cells of the given heights; records every event in order.
class Chapters : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Chapters(std::vector<float> cellHeights) : heights(std::move(cellHeights)) {}

    int numberOfCells(TableView&) override { return static_cast<int>(heights.size()); }
    // The index is used unchecked, so the table may only ask for indices below numberOfCells.
    Size cellSize(TableView&, int index) override {
        return {300, heights[static_cast<std::size_t>(index)]};
    }
    // Asks the table for a recycled cell first and creates one only when it gets null, so
    // `created` shows how many cells the table ever needed. A reused cell must have passed through
    // cellWillRecycle since its last use; it leaves `recycled` here so that a second reuse without
    // another notice fails.
    TableViewCell* cellAtIndex(TableView& table, int index) override {
        TableViewCell* cell = table.dequeueCell();
        if (cell != nullptr) {
            events.push_back("reuse " + std::to_string(index));
            EXPECT_TRUE(recycled.count(cell) == 1) << "a reused cell was recycled first";
            recycled.erase(cell);
        } else {
            cell = TableViewCell::create();
            ++created;
            events.push_back("new " + std::to_string(index));
        }
        // A reused cell still holds the content of its former index. Without this, children()[0]
        // would carry the old tag.
        cell->removeAllChildren();
        Node* content = Node::create();
        content->setTag(index);
        cell->addChild(content);
        return cell;
    }
    // Runs while the cell still has its index, parent and position. The table must therefore send
    // the notice before it detaches the cell or measures its content again.
    void cellWillRecycle(TableView& table, TableViewCell& cell) override {
        events.push_back("recycle " + std::to_string(cell.index()));
        // Still in place: its world position is where it was shown.
        EXPECT_EQ(cell.parent(), table.innerContainer());
        EXPECT_EQ(cell.position(), table.cellPosition(cell.index()));
        recycled.insert(&cell);
    }

    std::vector<float> heights;
    std::vector<std::string> events;
    std::set<TableViewCell*> recycled;
    int created = 0;
};

// Keeps the order of liveCells(). The tests compare with ascending lists, so the table has to hold
// its live cells sorted by index.
std::vector<int> liveIndices(const TableView& table) {
    std::vector<int> indices;
    for (const TableViewCell* cell : table.liveCells()) {
        indices.push_back(cell->index());
    }
    return indices;
}

class TableViewTest : public ::testing::Test {
protected:
    HeadlessDriver driver;
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        driver.director().runFirstScene(scene);
    }

    // Delegate, fill order and bounce are set before reloadData, so the load that the tests look
    // at already uses them. The chapters are passed by pointer and have to stay alive while the
    // table is being used.
    TableView* makeTable(Chapters& chapters, TableFillOrder order, float viewHeight = 300) {
        TableView* table = TableView::create(&chapters, {300, viewHeight});
        table->setDelegate(&chapters);
        table->setFillOrder(order);
        table->setBounceEnabled(false);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
};

} // namespace

TEST_F(TableViewTest, bottomUpPutsTheFirstCellAtTheBottomAndShowsOnlyCellsInView) {
    Chapters chapters({100, 200, 150, 100, 250});
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp);

    EXPECT_EQ(table->innerContainerSize().height, 800);
    const float bottoms[] = {0, 100, 300, 450, 550};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table->cellPosition(i), (Vec2{0, bottoms[i]}));
    }
    // First load shows cell 0: offset 0, span 0..300 holds cells 0, 1 (100..300); cell 2
    // only touches the top edge at 300 and is not built.
    EXPECT_EQ(table->contentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->cellAtIndex(1)->position(), (Vec2{0, 100}));
    EXPECT_EQ(table->cellAtIndex(1)->contentSize(), (Size{300, 200}));

    // Content offset (0, -d) shows the content from d upwards.
    table->setContentOffset({0, -320});
    // The view spans 320 to 620: cell 2 (300..450) and cell 4 (550..800) are cut by its edges but
    // still count as in view.
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{2, 3, 4}));
    table->setContentOffset({0, -10000});
    // The content is 800 high and the view 300, so the lowest offset is 300 - 800 = -500.
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -500})) << "clamped to the top end";
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{3, 4}));
}

TEST_F(TableViewTest, topDownPutsTheFirstCellAtTheTop) {
    Chapters chapters({100, 200, 150, 100, 250});
    TableView* table = makeTable(chapters, TableFillOrder::TopDown);
    EXPECT_EQ(table->cellPosition(0), (Vec2{0, 700}));
    EXPECT_EQ(table->cellPosition(4), (Vec2{0, 0}));
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -500})) << "the first load shows the top";
    // The view spans 500 to 800. Cell 2 covers 350 to 500 and only touches the lower edge, so it
    // is not built.
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{0, 1}));
}

TEST_F(TableViewTest, cellsShorterThanTheViewStartAtTheFillEdge) {
    Chapters chapters({100, 50});
    TableView* bottomUp = makeTable(chapters, TableFillOrder::BottomUp);
    EXPECT_EQ(bottomUp->cellPosition(1), (Vec2{0, 100}));
    EXPECT_EQ(liveIndices(*bottomUp), (std::vector<int>{0, 1}));
    Chapters other({100, 50});
    TableView* topDown = makeTable(other, TableFillOrder::TopDown);
    // The two cells need only 150 of the 300 units. Filling from the top puts them at 300 - 100 =
    // 200 and 200 - 50 = 150, with the empty space beneath.
    EXPECT_EQ(topDown->cellPosition(0), (Vec2{0, 200}));
    EXPECT_EQ(topDown->cellPosition(1), (Vec2{0, 150}));
}

TEST_F(TableViewTest, scrolledOutCellsAreRecycledBeforeTheyAreReused) {
    Chapters chapters(std::vector<float>(10, 100));
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp);
    ASSERT_EQ(chapters.created, 3);
    chapters.events.clear();

    table->setContentOffset({0, -100});
    EXPECT_EQ(chapters.events, (std::vector<std::string>{"recycle 0", "reuse 3"}));
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(3)->position(), (Vec2{0, 300}));
    EXPECT_EQ(table->cellAtIndex(3)->children()[0]->tag(), 3);

    table->setContentOffset({0, -700});
    // No cell of 1, 2, 3 stays in view, so all three must be recycled before the first new index
    // is requested; otherwise `created` would rise above 3.
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(chapters.created, 3) << "scrolling never needs more cells than fit in view";
    EXPECT_EQ(table->innerContainer()->childCount(), 3u);
}

TEST_F(TableViewTest, reloadDataRecyclesEveryCellAndKeepsTheOffset) {
    Chapters chapters(std::vector<float>(10, 100));
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp);
    table->setContentOffset({0, -450});
    chapters.events.clear();

    table->reloadData();
    // The span 450 to 750 cuts cells 4 and 7, so four cells are alive. All are recycled before any
    // is requested again, and the offset is kept.
    EXPECT_EQ(chapters.events,
              (std::vector<std::string>{"recycle 4", "recycle 5", "recycle 6", "recycle 7",
                                        "reuse 4", "reuse 5", "reuse 6", "reuse 7"}));
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -450}));

    chapters.heights.resize(4); // the range shrinks to 400 - 300
    // Cells 4 to 7 are still alive although only four heights are left. cellWillRecycle compares
    // them with their old positions, so they have to be recycled before the new heights are
    // measured. The offset is then clamped from -450 to -100.
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -100}));
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{1, 2, 3}));
}

TEST_F(TableViewTest, draggingTheTableScrollsItThroughTheDispatcher) {
    Chapters chapters(std::vector<float>(10, 100));
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp);
    // The table covers y 0..300 of the window; drag content down by 150 (to see higher cells).
    driver.drag({150, 1280 - 50}, {150, 1280 - 200}, 4);
    EXPECT_EQ(table->contentOffset(), (Vec2{0, 0})) << "bounce off: the bottom end holds";
    driver.drag({150, 1280 - 250}, {150, 1280 - 100}, 4);
    // The finger goes from design y 250 down to 100, and the content moves with it by 150. The
    // span 150 to 450 then cuts cells 1 and 4.
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -150}));
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{1, 2, 3, 4}));

    table->setTouchEnabled(false);
    driver.drag({150, 1280 - 250}, {150, 1280 - 100}, 4);
    EXPECT_EQ(table->contentOffset(), (Vec2{0, -150})) << "an untouchable table does not scroll";
}

TEST_F(TableViewTest, randomScrollingKeepsExactlyTheCellsInView) {
    // A new seed is drawn on each run and put in the trace, so a failing run can be repeated with
    // it.
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<float> heights;
    for (int i = 0; i < 30; ++i) {
        heights.push_back(static_cast<float>(std::uniform_int_distribution<int>(20, 400)(random)));
    }
    Chapters chapters(heights);
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp, 500);
    // Thirty cells of at least 20 are 600 high or more, so the range is at least 100 and the
    // distribution below has valid bounds.
    float range = table->innerContainerSize().height - 500;
    for (int step = 0; step < 200; ++step) {
        // Goes up to 50 beyond either end so that clamping is covered too.
        float d = std::uniform_real_distribution<float>(-50, range + 50)(random);
        table->setContentOffset({0, -d});
        // Read back from the table, because the offset may have been clamped and then differs from
        // -d.
        float low = -table->contentOffset().y;
        float high = low + 500;
        std::vector<int> expected;
        for (int i = 0; i < 30; ++i) {
            float bottom = table->cellPosition(i).y;
            // Both comparisons are strict: a cell that only touches an edge of the view is not
            // expected.
            if (bottom < high && bottom + heights[static_cast<std::size_t>(i)] > low) {
                expected.push_back(i);
            }
        }
        ASSERT_EQ(liveIndices(*table), expected) << "offset " << d;
        ASSERT_EQ(table->innerContainer()->childCount(), expected.size());
    }
}

TEST_F(TableViewTest, aBouncingTableShowsTheRightCellsPastItsEndAndAfterSpringingBack) {
    Chapters chapters(std::vector<float>(10, 100));
    TableView* table = makeTable(chapters, TableFillOrder::BottomUp);
    table->setBounceEnabled(true);
    // At the bottom end, pull the content up by 120: empty space shows beneath cell 0.
    driver.touchDown({150, 1280 - 50});
    for (int i = 1; i <= 4; ++i) {
        driver.touchMove({150, 1280 - 50 - 30.0f * static_cast<float>(i)});
    }
    EXPECT_EQ(table->contentOffset(), (Vec2{0, 120}));
    // The view now spans -120 to 180, so cell 2 at 200 has been recycled.
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{0, 1}));
    // Lifts at the point of the last move, 50 + 30 * 4 = 170, so that the lift adds no movement of
    // its own.
    driver.touchUp({150, 1280 - 170});
    driver.stepFrames(15);
    EXPECT_EQ(table->contentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(liveIndices(*table), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(chapters.created, 3) << "the pull and the spring reuse the cells";
}
