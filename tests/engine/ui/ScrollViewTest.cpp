#include "engine/ui/ScrollView.h"

#include "UiTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using uitest::window;

namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    HeadlessDriver driver;
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        driver.director().runFirstScene(scene);
    }

    // 300 x 400 at (100, 100) onto 1000 units of content, showing its top.
    ScrollView* makeView(bool bounce) {
        ScrollView* view = ScrollView::create({300, 400}, ScrollDirection::Vertical);
        view->setPosition(100, 100);
        view->setInnerContainerSize({300, 1000});
        view->setBounceEnabled(bounce);
        scene->addChild(view);
        return view;
    }

    // Puts the finger down at a design point and moves it by `dy` (design units, up is +).
    void pull(Vec2 from, float dy) {
        driver.touchDown(window(from));
        for (int i = 1; i <= 5; ++i) {
            driver.touchMove(window({from.x, from.y + dy * static_cast<float>(i) / 5}));
        }
    }
};

// The bars a scroll view draws after the viewport's own stencil rectangle.
std::vector<uitest::RecordingCanvas::Fill> barsOf(const ScrollView& view) {
    uitest::RecordingCanvas canvas;
    view.visit(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.stencils, 1) << "the content is clipped to the viewport";
    EXPECT_EQ(canvas.pops, 1);
    EXPECT_FALSE(canvas.fills.empty());
    return {canvas.fills.begin() + (canvas.fills.empty() ? 0 : 1), canvas.fills.end()};
}

} // namespace

TEST_F(ScrollViewTest, aBouncingDragPullsPastTheEndAndSpringsBackWhenLifted) {
    ScrollView* view = makeView(true);
    ASSERT_EQ(view->contentOffset(), (Vec2{0, -600})) << "the top of the content is shown";

    // Pulling the top of the content downwards past its end.
    pull({250, 400}, -150);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(view->contentOffset().y, -750) << "the content follows past the end";
    driver.touchUp(window({250, 250}));
    EXPECT_FALSE(view->isDragging());

    driver.stepFrames(6); // 0.1 s of the 0.2 s spring
    float halfway = view->contentOffset().y;
    EXPECT_GT(halfway, -750);
    EXPECT_LT(halfway, -600);
    driver.stepFrames(7);
    EXPECT_FLOAT_EQ(view->contentOffset().y, -600) << "settled exactly on the end";
    driver.stepFrames(10);
    EXPECT_FLOAT_EQ(view->contentOffset().y, -600);

    // However far the finger goes, the pull stops one view length past the end.
    pull({250, 150}, 2000);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 400);
    driver.touchUp(window({250, 450}));
    driver.stepFrames(13);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0);

    // Setting an offset while springing stops the spring where it was told.
    pull({250, 150}, 100);
    driver.touchUp(window({250, 250}));
    driver.step();
    view->setContentOffset({0, -300});
    driver.stepFrames(20);
    EXPECT_FLOAT_EQ(view->contentOffset().y, -300);
}

TEST_F(ScrollViewTest, withoutBounceADragStopsAtTheEnds) {
    ScrollView* view = makeView(false);
    pull({250, 400}, -150);
    EXPECT_FLOAT_EQ(view->contentOffset().y, -600);
    driver.touchUp(window({250, 250}));
    pull({250, 150}, 2000);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
    driver.touchUp(window({250, 450}));
    driver.stepFrames(20);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, theScrollBarFollowsTheOffsetAndItsOpacityCanHideIt) {
    ScrollView* view = makeView(false);

    // At the top: a bar of 400 * 400 / 1000 = 160 at the top of the right edge.
    std::vector<uitest::RecordingCanvas::Fill> bars = barsOf(*view);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].color.a, 100) << "the default bar opacity";
    EXPECT_EQ(bars[0].points[0], (Vec2{294, 240}));
    EXPECT_EQ(bars[0].points[2], (Vec2{300, 400}));

    view->setContentOffset({0, 0});
    bars = barsOf(*view);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].points[0], (Vec2{294, 0})) << "at the bottom end the bar is at the bottom";

    // The view's opacity fades the bar with it.
    view->setOpacity(128);
    bars = barsOf(*view);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].color.a, 50);
    view->setOpacity(255);

    struct Case {
        const char* what;
        void (*change)(ScrollView&);
    };
    const Case hidden[] = {
        {"opacity 0", [](ScrollView& v) { v.setScrollBarOpacity(0); }},
        {"bar disabled", [](ScrollView& v) { v.setScrollBarEnabled(false); }},
        {"content no larger than the view",
         [](ScrollView& v) {
             v.setContentSize({300, 1000});
         }},
    };
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.what);
        ScrollView* other = makeView(false);
        ASSERT_EQ(barsOf(*other).size(), 1u);
        c.change(*other);
        EXPECT_TRUE(barsOf(*other).empty());
    }
}

TEST_F(ScrollViewTest, aListWithAnInvisibleScrollBarStillScrolls) {
    ListView* list = ListView::create({300, 400});
    list->setPosition(100, 100);
    list->setItemMargin(9);
    list->setScrollBarOpacity(0);
    list->setBounceEnabled(false);
    scene->addChild(list);
    for (int i = 0; i < 6; ++i) {
        Node* item = Node::create();
        item->setContentSize({300, 100});
        list->pushBackItem(item);
    }
    EXPECT_TRUE(barsOf(*list).empty());
    float range = 6 * 100 + 5 * 9 - 400;
    ASSERT_FLOAT_EQ(list->contentOffset().y, -range);
    pull({250, 150}, 100);
    driver.touchUp(window({250, 250}));
    EXPECT_FLOAT_EQ(list->contentOffset().y, -range + 100);
}
