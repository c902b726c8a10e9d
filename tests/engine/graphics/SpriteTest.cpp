/*
 * Checks how a sprite takes its size from an atlas frame or a picture file, and which image calls
 * it makes when drawn. Sprites come from create functions that give null when the picture or frame
 * is missing. They are then drawn into a RecordingCanvas, either through a parent's visit, which
 * adds transforms and opacity, or by a direct draw call with a transform the test picks. The frame
 * cache and the autorelease pool are shared singletons, so the fixture loads the atlas before a
 * test body and drains the pool after it.
 */
#include "engine/graphics/Sprite.h"

#include "GraphicsTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/graphics/SpriteFrameCache.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Color3;
using engine::Node;
using engine::Rect;
using engine::Ref;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;
using graphics_test::LogCapture;
using graphics_test::RecordingCanvas;
using graphics_test::sameTransform;
using graphics_test::TempResources;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.writePng("atlas/ui.png", 128, 64);
        // The second frame lies on its side in the sheet: it covers 40 x 52 pixels there but 52 x
        // 40 once upright. Those pixels sit at (6, 4) inside the untrimmed 60 x 48, which leaves 6
        // free on the left, 60 - 58 = 2 on the right, and 4 both below and above.
        resources.write("atlas/ui.json", R"({"image": "atlas/ui.png", "frames": {
            "jinbi_2.png": {"rect": [0, 0, 64, 64]},
            "xingxing_1.png": {"rect": [64, 0, 40, 52], "rotated": true,
                               "original": [60, 48], "trim": [6, 4]}}})");
        ASSERT_TRUE(SpriteFrameCache::instance().addAtlas("atlas/ui.json"));
    }
    // Outside the last test the pool is drained only here, after the body, so raw pointers from
    // the create functions can be used without a Ref until then.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    TempResources resources;
};

} // namespace

TEST_F(SpriteTest, TheContentSizeComesFromTheFrame) {
    Sprite* star = Sprite::createWithFrameName("xingxing_1.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->contentSize(), Size(60, 48)) << "the untrimmed size";
    EXPECT_EQ(star->anchorPoint(), Vec2(0.5f, 0.5f));

    ASSERT_TRUE(star->setSpriteFrame("jinbi_2.png"));
    EXPECT_EQ(star->contentSize(), Size(64, 64));
    EXPECT_EQ(star->spriteFrame(), SpriteFrameCache::instance().frame("jinbi_2.png"));

    // A failed change must leave the sprite as it was: the call returns false, the old frame and
    // size stay, and the missing name is logged once.
    LogCapture capture;
    EXPECT_FALSE(star->setSpriteFrame("no_such_frame.png"));
    EXPECT_EQ(star->spriteFrame(), SpriteFrameCache::instance().frame("jinbi_2.png"));
    EXPECT_EQ(star->contentSize(), Size(64, 64));
    EXPECT_EQ(capture.count("no_such_frame.png"), 1u);
}

TEST_F(SpriteTest, SpritesFromPictureFiles) {
    // The full path returned by writePng is used as it is, while tou_3.png below is found by its
    // relative name. With no atlas frame involved, the picture's own pixel size becomes the
    // content size.
    auto avatar = resources.writePng("written/abc.png", 96, 90);
    Sprite* fromAbsolutePath = Sprite::createWithFile(avatar.string());
    ASSERT_NE(fromAbsolutePath, nullptr);
    EXPECT_EQ(fromAbsolutePath->contentSize(), Size(96, 90));

    resources.writePng("tou_3.png", 80, 80);
    ASSERT_TRUE(fromAbsolutePath->setImageFile("tou_3.png"));
    EXPECT_EQ(fromAbsolutePath->contentSize(), Size(80, 80));

    LogCapture capture;
    EXPECT_EQ(Sprite::createWithFile("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("missing_frame.png"), nullptr);
    EXPECT_FALSE(fromAbsolutePath->setImageFile("missing.png"));
    EXPECT_EQ(fromAbsolutePath->contentSize(), Size(80, 80));
    EXPECT_EQ(Sprite::createWithFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, DrawsItsFrameWithTheNodeTransformTintAndCascadedOpacity) {
    Ref<Node> parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setOpacity(128);
    Sprite* star = Sprite::createWithFrameName("xingxing_1.png");
    star->setPosition(10, 10);
    star->setRotation(30);
    star->setColor({255, 0, 0});
    parent->addChild(star);

    RecordingCanvas canvas;
    parent->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    const auto& call = canvas.calls[0];
    EXPECT_EQ(call.kind, RecordingCanvas::Kind::Image);
    EXPECT_EQ(call.imagePath, "atlas/ui.png");
    EXPECT_EQ(call.source, Rect(64, 0, 40, 52));
    EXPECT_TRUE(call.rotated);
    EXPECT_EQ(call.destination, Rect(6, 4, 52, 40)) << "the trimmed pixels inside the frame";
    // The recorded matrix has to combine both nodes: the star's position and rotation, then the
    // parent's scale of 2 and its offset.
    EXPECT_TRUE(sameTransform(call.toWorld, star->nodeToWorldTransform()));
    EXPECT_EQ(call.tint, (Color3{255, 0, 0}));
    // The star keeps its own default opacity, so the parent's 128 comes through unchanged.
    EXPECT_EQ(call.opacity, 128);
    EXPECT_FALSE(call.greyscale);

    star->setGreyscale(true);
    star->setVisible(false);
    // The canvas adds to its list on each visit, so the earlier call must go before an empty list
    // can prove anything.
    canvas.calls.clear();
    parent->visit(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.calls.empty()) << "an invisible sprite draws nothing";
    star->setVisible(true);
    parent->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_TRUE(canvas.calls[0].greyscale);
}

TEST_F(SpriteTest, FlippingMirrorsThePictureInsideTheContentRectangle) {
    Sprite* star = Sprite::createWithFrameName("xingxing_1.png");
    star->setPosition(200, 300);
    const AffineTransform toWorld = star->nodeToWorldTransform();
    const Rect content(0, 0, 60, 48);
    const Rect trimmed(6, 4, 52, 40);
    // Mirroring happens inside the 60 x 48 content, so the margins swap sides. In x, pixels that
    // ended at 6 + 52 = 58 now start at 60 - 58 = 2. In y they start at 48 - 44 = 4, the same as
    // unflipped, so there only the corner check at the end of the loop can tell a flip from none.
    const struct {
        bool x;
        bool y;
        Rect expectedWorldRect; // where the trimmed pixels land, in node space
    } cases[] = {
        {false, false, trimmed},
        {true, false, Rect(content.size.width - trimmed.maxX(), 4, 52, 40)},
        {false, true, Rect(6, content.size.height - trimmed.maxY(), 52, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + std::to_string(c.y));
        star->setFlippedX(c.x);
        star->setFlippedY(c.y);
        RecordingCanvas canvas;
        star->draw(canvas, toWorld);
        ASSERT_EQ(canvas.calls.size(), 1u);
        const auto& call = canvas.calls[0];
        // A transformed rectangle comes out the same whether it was mirrored or not, which is why
        // one corner is also transformed as a point below.
        Rect drawn = call.toWorld.apply(call.destination);
        EXPECT_EQ(drawn, toWorld.apply(c.expectedWorldRect));
        // the destination's left edge lands on the right when mirrored
        Vec2 left = call.toWorld.apply(call.destination.origin);
        EXPECT_EQ(left.x > drawn.midX(), c.x);
        EXPECT_EQ(left.y > drawn.midY(), c.y);
        EXPECT_EQ(star->contentSize(), content.size);
    }
}

TEST_F(SpriteTest, AnotherContentSizeStretchesTheFrame) {
    Sprite* star = Sprite::createWithFrameName("xingxing_1.png");
    star->setContentSize({120, 96});
    RecordingCanvas canvas;
    star->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    // Both sides are doubled, 60 to 120 and 48 to 96, so the trim offset and the trimmed size
    // double as well: (6, 4, 52, 40) becomes (12, 8, 104, 80).
    EXPECT_EQ(canvas.calls[0].destination, Rect(12, 8, 104, 80));

    Sprite* empty = Sprite::create();
    empty->draw(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.calls.size(), 1u) << "a sprite without a frame draws nothing";
}

TEST_F(SpriteTest, AClonedSpriteShowsTheSameFrame) {
    Sprite* coin = Sprite::createWithFrameName("jinbi_2.png");
    coin->setName("coin");
    coin->setFlippedX(true);
    coin->setPosition(5, 6);
    coin->addChild(Sprite::createWithFrameName("xingxing_1.png"));

    // Cloning is deep: the child is copied too, and the dynamic_cast proves that the copy is a
    // Sprite and not just a Node.
    auto* copy = dynamic_cast<Sprite*>(coin->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, coin);
    EXPECT_EQ(copy->spriteFrame(), coin->spriteFrame());
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->name(), "coin");
    EXPECT_EQ(copy->position(), Vec2(5, 6));
    EXPECT_EQ(copy->contentSize(), Size(64, 64));
    ASSERT_EQ(copy->childCount(), 1u);
    auto* child = dynamic_cast<Sprite*>(copy->children()[0]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->contentSize(), Size(60, 48));
}

TEST_F(SpriteTest, AFrameOutlivesItsAtlasWhileASpriteShowsIt) {
    // The sprite needs a Ref here because the pool is drained in mid-test. Once the cache has
    // dropped the atlas and the pool is empty, the frame lives on only through the sprite.
    Ref<Sprite> coin = Sprite::createWithFrameName("jinbi_2.png");
    SpriteFrameCache::instance().removeAtlas("atlas/ui.json");
    engine::AutoreleasePool::instance().drain();
    ASSERT_NE(coin->spriteFrame(), nullptr);
    RecordingCanvas canvas;
    coin->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].source, Rect(0, 0, 64, 64));
}
