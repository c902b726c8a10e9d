/*
 * Checks how a clipping node drives the canvas and how it owns its stencil. Nothing is rasterised:
 * visit() runs against a RecordingCanvas, and the tests read the order and arguments of the
 * recorded calls. The other tests follow the stencil's reference count, its entering and leaving,
 * and its cloning. Nodes come from create() autoreleased, so a raw pointer lasts until the pool is
 * drained, and a Ref keeps its node beyond that.
 */
#include "engine/graphics/ClippingNode.h"

#include "GraphicsTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/graphics/DrawNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::ClippingNode;
using engine::DrawNode;
using engine::Node;
using engine::Ref;
using engine::Sprite;
using engine::SpriteFrameCache;
using graphics_test::LogCapture;
using graphics_test::RecordingCanvas;
using graphics_test::sameTransform;
using graphics_test::TempResources;
using Kind = graphics_test::RecordingCanvas::Kind;

namespace {

class ClippingNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.writePng("tou_3.png", 80, 80, {255, 255, 255, 0});
        resources.writePng("avatar.png", 100, 100);
    }
    // Frees the autoreleased nodes of one test before the next begins; the raw pointers from
    // makeAvatar() are valid up to here.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // The round avatar of a leaderboard row: a picture clipped by a round sprite.
    ClippingNode* makeAvatar() {
        // No atlas is loaded in this fixture: the frame name leads to the picture file of the same
        // name written in SetUp.
        ClippingNode* clip = ClippingNode::create(Sprite::createWithFrameName("tou_3.png"));
        clip->setName("clipnode");
        clip->setPosition(50, 40);
        Sprite* picture = Sprite::createWithFile("avatar.png");
        picture->setScale(0.8f);
        clip->addChild(picture);
        return clip;
    }

    TempResources resources;
};

} // namespace

TEST_F(ClippingNodeTest, TheStencilGoesIntoTheMaskThenTheChildrenAreDrawnClipped) {
    Ref<Node> row = Node::create();
    row->setPosition(200, 300);
    ClippingNode* clip = makeAvatar();
    clip->setAlphaThreshold(0.25f);
    clip->setInverted(true);
    row->addChild(clip);

    RecordingCanvas canvas;
    row->visit(canvas, AffineTransform::identity());
    // The first Image, between begin and end, is the stencil and shapes the mask; the second is
    // the child. PopClip comes last, so the clip spans all the children.
    ASSERT_EQ(canvas.kinds(), (std::vector<Kind>{Kind::BeginStencil, Kind::Image, Kind::EndStencil,
                                                 Kind::Image, Kind::PopClip}));
    EXPECT_FLOAT_EQ(canvas.calls[0].alphaThreshold, 0.25f);
    EXPECT_EQ(canvas.calls[1].imagePath, "tou_3.png");
    // the stencil sits in the clipping node's space
    EXPECT_TRUE(
        sameTransform(canvas.calls[1].toWorld,
                      clip->nodeToWorldTransform() * clip->stencil()->nodeToParentTransform()));
    EXPECT_TRUE(canvas.calls[2].inverted);
    EXPECT_EQ(canvas.calls[3].imagePath, "avatar.png");
    EXPECT_TRUE(
        sameTransform(canvas.calls[3].toWorld, clip->children()[0]->nodeToWorldTransform()));
}

TEST_F(ClippingNodeTest, ClipsNestAndInvisibleOrStencilFreeNodesDoNotClip) {
    ClippingNode* outer = makeAvatar();
    ClippingNode* inner = makeAvatar();
    outer->addChild(inner);

    RecordingCanvas canvas;
    outer->visit(canvas, AffineTransform::identity());
    // The inner node is a child of the outer one, so its four drawing steps and its PopClip fall
    // before the outer PopClip. Clips are popped in the reverse order of their making.
    EXPECT_EQ(canvas.kinds(),
              (std::vector<Kind>{Kind::BeginStencil, Kind::Image, Kind::EndStencil, Kind::Image,
                                 Kind::BeginStencil, Kind::Image, Kind::EndStencil, Kind::Image,
                                 Kind::PopClip, Kind::PopClip}));

    // The canvas keeps adding to its list, so the earlier calls must go before an empty list can
    // prove anything.
    canvas.calls.clear();
    outer->setVisible(false);
    outer->visit(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.calls.empty());

    ClippingNode* plain = ClippingNode::create();
    plain->addChild(DrawNode::create());
    static_cast<DrawNode*>(plain->children()[0])->drawSolidRect({0, 0}, {1, 1}, {1, 1, 1, 255});
    plain->visit(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.kinds(), (std::vector<Kind>{Kind::Fill}));
}

TEST_F(ClippingNodeTest, TheStencilIsRetainedButIsNotAChild) {
    Ref<Sprite> round = Sprite::createWithFrameName("tou_3.png");
    Ref<ClippingNode> clip = ClippingNode::create(round.get());
    // Drops the references the pool still owes. Without this the count below would include them;
    // after it, the two left are the test's own Ref and the clipping node's.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(clip->stencil(), round.get());
    EXPECT_EQ(round->parent(), nullptr);
    EXPECT_EQ(clip->childCount(), 0u);
    EXPECT_EQ(round->referenceCount(), 2);

    clip->setStencil(nullptr);
    EXPECT_EQ(round->referenceCount(), 1);

    LogCapture capture;
    Ref<Node> holder = Node::create();
    holder->addChild(round.get());
    // Now that the sprite has a parent it is refused: the stencil stays null and one line is
    // logged.
    clip->setStencil(round.get());
    EXPECT_EQ(clip->stencil(), nullptr) << "a node in a tree cannot be a stencil";
    EXPECT_EQ(capture.count("stencil"), 1u);
}

TEST_F(ClippingNodeTest, TheStencilEntersAndLeavesWithTheClippingNode) {
    Ref<ClippingNode> clip = makeAvatar();
    Node* stencil = clip->stencil();
    // Called directly, with no running scene, to stand for the node entering one.
    clip->onEnter();
    EXPECT_TRUE(stencil->isRunning());

    Ref<Sprite> replacement = Sprite::createWithFrameName("tou_3.png");
    clip->setStencil(replacement.get());
    EXPECT_TRUE(replacement->isRunning()) << "a stencil set while running enters at once";

    clip->onExit();
    EXPECT_FALSE(replacement->isRunning());
    EXPECT_FALSE(clip->isRunning());
}

TEST_F(ClippingNodeTest, AClonedClippingNodeHasItsOwnStencil) {
    ClippingNode* clip = makeAvatar();
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(true);
    auto* copy = dynamic_cast<ClippingNode*>(clip->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->stencil(), nullptr);
    EXPECT_NE(copy->stencil(), clip->stencil());
    // The copy has a sprite of its own, but both sprites share one frame object.
    EXPECT_EQ(dynamic_cast<Sprite*>(copy->stencil())->spriteFrame(),
              dynamic_cast<Sprite*>(clip->stencil())->spriteFrame());
    EXPECT_FLOAT_EQ(copy->alphaThreshold(), 0.5f);
    EXPECT_TRUE(copy->isInverted());
    EXPECT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->name(), "clipnode");
}

// A plain TEST without the fixture, so it has to drain the pool itself.
TEST(ClippingNode, TheAlphaThresholdIsClamped) {
    Ref<ClippingNode> clip = ClippingNode::create();
    clip->setAlphaThreshold(-1);
    EXPECT_EQ(clip->alphaThreshold(), 0);
    clip->setAlphaThreshold(7);
    EXPECT_EQ(clip->alphaThreshold(), 1);
    engine::AutoreleasePool::instance().drain();
}
