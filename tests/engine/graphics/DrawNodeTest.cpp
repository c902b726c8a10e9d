/*
 * Checks which canvas calls a DrawNode makes for the shapes stored in it. Shapes are added first,
 * in the node's own coordinates, and visit() then replays them into a RecordingCanvas with the
 * node's transform and opacity applied. The tests read back the calls' order, points, colours and
 * widths, and see that shapes with nothing to show are dropped when added.
 */
#include "engine/graphics/DrawNode.h"

#include "GraphicsTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Color4;
using engine::DrawNode;
using engine::Node;
using engine::Ref;
using engine::Vec2;
using graphics_test::RecordingCanvas;
using graphics_test::sameTransform;
using Kind = graphics_test::RecordingCanvas::Kind;

namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
};

} // namespace

TEST_F(DrawNodeTest, ShapesAreDrawnInOrderWithTheNodeTransform) {
    Ref<Node> parent = Node::create();
    parent->setPosition(40, 60);
    // With a turned parent, the position of the child alone would not give the right transform;
    // the whole chain has to be multiplied.
    parent->setRotation(90);
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(5, 5);
    parent->addChild(shapes);

    const std::vector<Vec2> triangle = {{0, 0}, {10, 0}, {5, 8}};
    shapes->drawPolygon(triangle, {255, 0, 0, 255}, 2, {0, 0, 255, 200});
    shapes->drawLine({0, 0}, {30, 0}, 3, {0, 255, 0, 255});
    shapes->drawRect({1, 2}, {11, 22}, 1, {9, 9, 9, 255});
    shapes->drawSolidRect({0, 0}, {4, 4}, {1, 2, 3, 100});

    RecordingCanvas canvas;
    parent->visit(canvas, AffineTransform::identity());
    // Four shapes give five calls, because the polygon has both a fill and a border. The line and
    // the outlined rectangle give a stroke each, the solid rectangle a fill.
    ASSERT_EQ(canvas.kinds(), (std::vector<Kind>{Kind::Fill, Kind::Stroke, Kind::Stroke,
                                                 Kind::Stroke, Kind::Fill}));
    for (const auto& call : canvas.calls) {
        EXPECT_TRUE(sameTransform(call.toWorld, shapes->nodeToWorldTransform()));
    }
    EXPECT_EQ(canvas.calls[0].points, triangle);
    EXPECT_EQ(canvas.calls[0].color, (Color4{255, 0, 0, 255}));
    EXPECT_EQ(canvas.calls[1].points, triangle) << "the border follows the fill";
    EXPECT_TRUE(canvas.calls[1].closed);
    EXPECT_EQ(canvas.calls[1].width, 2);
    EXPECT_EQ(canvas.calls[1].color, (Color4{0, 0, 255, 200}));
    EXPECT_FALSE(canvas.calls[2].closed) << "a line is an open polyline";
    EXPECT_EQ(canvas.calls[2].points, (std::vector<Vec2>{{0, 0}, {30, 0}}));
    EXPECT_TRUE(canvas.calls[3].closed);
    // A rectangle is stored as four corners from its two opposite ones, going round by way of (11,
    // 2), so that closing the outline gives its fourth side.
    EXPECT_EQ(canvas.calls[3].points, (std::vector<Vec2>{{1, 2}, {11, 2}, {11, 22}, {1, 22}}));
    EXPECT_EQ(canvas.calls[4].points, (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
}

TEST_F(DrawNodeTest, OpacityFadesTheShapes) {
    Ref<Node> parent = Node::create();
    parent->setOpacity(128);
    DrawNode* shapes = DrawNode::create();
    shapes->setOpacity(128);
    parent->addChild(shapes);
    shapes->drawSolidRect({0, 0}, {4, 4}, {10, 20, 30, 200});

    RecordingCanvas canvas;
    parent->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    const unsigned displayed = shapes->displayedOpacity();
    EXPECT_EQ(canvas.calls[0].color,
              (Color4{10, 20, 30, static_cast<unsigned char>(200 * displayed / 255)}));
    // Two opacities of 128 combine to about 64, and 200 * 64 / 255 is 50. With the parent's
    // opacity ignored the alpha would be 100, which this limit catches even if displayedOpacity()
    // were wrong in the same way.
    EXPECT_LT(canvas.calls[0].color.a, 60);
}

TEST_F(DrawNodeTest, DegenerateShapesAreNotRecordedAndClearRemovesAll) {
    DrawNode* shapes = DrawNode::create();
    const std::vector<Vec2> two = {{0, 0}, {1, 1}};
    // Four shapes that could show nothing: a polygon of two points, a polyline of one, a line of
    // zero width, and a transparent fill without a border.
    shapes->drawPolygon(two, {255, 255, 255, 255});
    shapes->drawPolyline(std::vector<Vec2>{{0, 0}}, false, 1, {255, 255, 255, 255});
    shapes->drawLine({0, 0}, {1, 1}, 0, {255, 255, 255, 255});
    shapes->drawPolygon(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}, {0, 0, 0, 0}, 0);
    EXPECT_EQ(shapes->shapeCount(), 0u);

    shapes->drawRect({0, 0}, {5, 5}, 1, {255, 255, 255, 255});
    shapes->drawPolygon(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}, {0, 0, 0, 0}, 1,
                        {255, 0, 0, 255});
    EXPECT_EQ(shapes->shapeCount(), 2u) << "a transparent fill keeps only the border";

    shapes->clear();
    RecordingCanvas canvas;
    shapes->visit(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(DrawNodeTest, AClonedDrawNodeDrawsTheSameShapes) {
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(3, 4);
    shapes->drawRect({0, 0}, {5, 5}, 2, {1, 2, 3, 4});
    auto* copy = dynamic_cast<DrawNode*>(shapes->clone());
    ASSERT_NE(copy, nullptr);
    // Emptying the original after the cloning shows that the copy holds its own list of shapes.
    shapes->clear();

    RecordingCanvas canvas;
    copy->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].width, 2);
    // The copy has no parent and the visit starts from identity, so its transform to the parent is
    // already the one to the world.
    EXPECT_TRUE(sameTransform(canvas.calls[0].toWorld, copy->nodeToParentTransform()));
}
