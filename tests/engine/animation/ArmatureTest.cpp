/*
 * Checks armatures built from the "puppet" fixture: their bone tree, what each bone shows, how
 * displays are replaced, and cloning. Each test takes a puppet from addPuppet and reads its bones
 * directly, or walks m_scene with a RecordingCanvas that turns drawing into a list to compare. A
 * shown picture is recognised by its SpriteFrame pointer through shownFrame, or by its source x in
 * the recorded draws. Movements advance only through step, so the order of play, step and check
 * matters in every test that plays one.
 */
#include "AnimationTestSupport.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Canvas.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_animation::AnimationTest;
using testing_animation::LogCapture;

// Records the pictures a walk of the scene graph draws, in drawing order.
class RecordingCanvas : public Canvas {
public:
    struct Draw {
        Rect source;
        // The centre of the destination rectangle in world coordinates, so a picture centred on
        // its bone reports the bone's world position whatever its size.
        Vec2 worldCentre;
        unsigned char opacity;
    };
    std::vector<Draw> draws;

    void drawImage(const std::string&, const Rect& sourcePixels, const Rect& destination,
                   const AffineTransform& toWorld, Color3, unsigned char opacity, bool,
                   bool) override {
        draws.push_back(
            {sourcePixels, toWorld.apply(Vec2{destination.midX(), destination.midY()}), opacity});
    }
    // The remaining overrides do nothing, so draws holds images only and its size is the number of
    // pictures drawn.
    void fillPolygon(std::span<const Vec2>, const AffineTransform&, Color4) override {}
    void strokePolygon(std::span<const Vec2>, bool, float, const AffineTransform&,
                       Color4) override {}
    void drawText(std::string_view, float, Vec2, const AffineTransform&, Color4) override {}
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}
};

// The x of each fixture frame in the fixture picture (see AnimationTest::SetUp).
constexpr float kBodyX = 0, kArmX = 16, kHandX = 32, kHatX = 48;

// Gives null both for a bone that shows nothing and for one that shows a node other than a Sprite,
// because dynamic_cast passes a null pointer through. The bone itself must not be null.
SpriteFrame* shownFrame(const Bone* bone) {
    auto* sprite = dynamic_cast<Sprite*>(bone->shownDisplay());
    return sprite != nullptr ? sprite->spriteFrame() : nullptr;
}

TEST_F(AnimationTest, BonesHangFromTheirParentsInTheDefaultPose) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->name(), "puppet");
    ASSERT_EQ(puppet->bones().size(), 3u);
    Bone* body = puppet->bone("body");
    Bone* arm = puppet->bone("arm");
    Bone* hat = puppet->bone("hat");
    // Stops the test here if a bone is missing, since the checks below dereference all three.
    ASSERT_TRUE(body && arm && hat);
    EXPECT_EQ(puppet->bone("tail"), nullptr);

    EXPECT_EQ(body->parent(), puppet);
    EXPECT_EQ(arm->parent(), body);
    EXPECT_EQ(hat->parent(), body);
    // A bone's position is relative to its parent. The arm's world point (15, 20) below therefore
    // lies 5 to the right of the body's (10, 20).
    EXPECT_EQ(body->position(), (Vec2{10, 20}));
    EXPECT_EQ(arm->localZOrder(), 2);
    // The world position composes the parent bone's transform.
    EXPECT_EQ(arm->convertToWorldSpace({0, 0}), (Vec2{15, 20}));

    EXPECT_EQ(shownFrame(body), SpriteFrameCache::instance().findFrame("puppet_body.png"));
    EXPECT_EQ(shownFrame(arm), SpriteFrameCache::instance().findFrame("puppet_arm.png"));
    EXPECT_EQ(hat->shownDisplay(), nullptr) << "display -1 shows nothing";
    // The hat owns one slot although it shows none: the slot count and the shown index are
    // independent.
    EXPECT_EQ(hat->displayCount(), 1);
    EXPECT_EQ(hat->opacity(), 128);
}

TEST_F(AnimationTest, BonesDrawTheirDisplaysThroughTheSceneGraph) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(100, 200);
    // The hat starts at display -1 and would draw nothing; choosing slot 0 brings the walk to
    // three pictures.
    puppet->bone("hat")->changeDisplayIndex(0);

    RecordingCanvas canvas;
    m_scene->visit(canvas, AffineTransform::identity());
    // Body first (a parent's display is under its child bones), then the hat (z -1), then
    // the arm (z 2).
    ASSERT_EQ(canvas.draws.size(), 3u);
    EXPECT_EQ(canvas.draws[0].source.origin.x, kBodyX);
    // The puppet's (100, 200) plus the body's (10, 20). The hat then comes out 40 further along y,
    // and the arm 5 further along x.
    EXPECT_EQ(canvas.draws[0].worldCentre, (Vec2{110, 220}));
    EXPECT_EQ(canvas.draws[1].source.origin.x, kHatX);
    EXPECT_EQ(canvas.draws[1].worldCentre, (Vec2{110, 260}));
    EXPECT_EQ(canvas.draws[1].opacity, 128) << "the bone's opacity fades its display";
    EXPECT_EQ(canvas.draws[2].source.origin.x, kArmX);
    EXPECT_EQ(canvas.draws[2].worldCentre, (Vec2{115, 220}));

    puppet->bone("body")->setOpacity(0);
    // Drops the first walk's draws, whose opacities are not 0 and would fail the loop below.
    canvas.draws.clear();
    m_scene->visit(canvas, AffineTransform::identity());
    for (const RecordingCanvas::Draw& draw : canvas.draws) {
        EXPECT_EQ(draw.opacity, 0) << "a bone's opacity cascades to its child bones";
    }
}

TEST_F(AnimationTest, ABoneDisplayChangedToAFrameStaysThroughMovements) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* arm = puppet->bone("arm");
    SpriteFrame* cardFace = SpriteFrameCache::instance().findFrame("card_face.png");

    // Without a slot number the change goes to the slot being shown, here slot 0.
    ASSERT_TRUE(arm->setDisplayFrame("card_face.png"));
    EXPECT_EQ(shownFrame(arm), cardFace) << "the shown slot changes at once";

    // "swap" shows slot 0, then slot 1 from its frame 5 (0.5 s at 10 frames per second).
    ASSERT_TRUE(puppet->animation().play("swap"));
    step(1);
    EXPECT_EQ(shownFrame(arm), cardFace);
    // With the single step above this makes 31, enough to pass frame 5, where the movement picks
    // slot 1.
    step(30);
    EXPECT_EQ(shownFrame(arm), SpriteFrameCache::instance().findFrame("puppet_hand.png"));
    ASSERT_TRUE(puppet->animation().play("swap"));
    // Checked before any step, so play itself must apply the movement's first frame.
    EXPECT_EQ(shownFrame(arm), cardFace) << "a restart shows slot 0 again, still replaced";

    // The hidden slot can be replaced too; it shows once a movement picks it.
    ASSERT_TRUE(arm->setDisplayFrame("puppet_hat.png", 1));
    EXPECT_EQ(shownFrame(arm), cardFace);
    step(31);
    EXPECT_EQ(shownFrame(arm), SpriteFrameCache::instance().findFrame("puppet_hat.png"));

    RecordingCanvas canvas;
    m_scene->visit(canvas, AffineTransform::identity());
    // The arm's world origin is also the centre of its picture, which lets the loop pick the arm's
    // draw out of the whole scene.
    Vec2 armCentre = arm->convertToWorldSpace({0, 0});
    int armDraws = 0;
    for (const RecordingCanvas::Draw& draw : canvas.draws) {
        EXPECT_NE(draw.source.origin.x, kHandX) << "the replaced frame is not drawn";
        if (draw.worldCentre == armCentre) {
            ++armDraws;
            EXPECT_EQ(draw.source.origin.x, kHatX);
        }
    }
    EXPECT_EQ(armDraws, 1);
}

TEST_F(AnimationTest, ABadDisplayChangeIsRefusedAndChangesNothing) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* arm = puppet->bone("arm");
    // The pointer every refused change is compared with, to show that the arm still has the same
    // frame.
    SpriteFrame* before = shownFrame(arm);
    LogCapture log;

    // A label for the failure trace and the change to attempt. The lambdas capture the local
    // pointers by reference, so they must run while those locals are alive.
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    Node* adopted = Node::create();
    m_scene->addChild(adopted);
    const Case cases[] = {
        {"an unknown frame", [&] { return arm->setDisplayFrame("nothing.png"); }},
        {"a slot past the end", [&] { return arm->setDisplayFrame("card_face.png", 3); }},
        {"a negative slot", [&] { return arm->setDisplayFrame("card_face.png", -1); }},
        {"a node that has a parent", [&] { return arm->setDisplayNode(adopted); }},
        {"no node", [&] { return arm->setDisplayNode(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken afresh for each case because the captured log keeps growing; each refusal must add
        // exactly one line.
        std::size_t lines = log.lines().size();
        EXPECT_FALSE(c.change());
        EXPECT_EQ(log.lines().size(), lines + 1) << "one line says why";
        EXPECT_EQ(shownFrame(arm), before);
        // The arm has slots 0 and 1, so index 3 in the table would leave a gap. An index equal to
        // the count is accepted and adds a slot, as the next test does.
        EXPECT_EQ(arm->displayCount(), 2);
    }
    // The refused node must stay with its old parent, not be moved or detached.
    EXPECT_EQ(adopted->parent(), m_scene);
}

// A display node is a child of its bone only while its slot is chosen, so the badge's parent goes
// from null to the body and back to null as the index changes.
TEST_F(AnimationTest, ABoneCanShowANodeAndAnAddedSlot) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* body = puppet->bone("body");
    Node* badge = Node::create();
    badge->setPosition(3, 4);

    ASSERT_TRUE(body->setDisplayNode(badge, 1)) << "slot 1 is added after the last";
    EXPECT_EQ(body->displayCount(), 2);
    EXPECT_EQ(badge->parent(), nullptr) << "not shown until chosen";
    body->changeDisplayIndex(1);
    EXPECT_EQ(badge->parent(), body);
    EXPECT_EQ(badge->position(), (Vec2{3, 4})) << "a node keeps its own placement";
    // Index -1 hides the display but keeps the slots, so slot 0 can be chosen again below.
    body->changeDisplayIndex(-1);
    EXPECT_EQ(badge->parent(), nullptr);
    EXPECT_EQ(body->shownDisplay(), nullptr);
    body->changeDisplayIndex(0);
    EXPECT_EQ(shownFrame(body), SpriteFrameCache::instance().findFrame("puppet_body.png"));
}

TEST_F(AnimationTest, ACloneIsTheSameArmatureWithItsOwnBonesInTheDefaultPose) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(100, 200);
    puppet->setTag(7);
    puppet->animation().setSpeedScale(0.8f);
    Node* badge = Node::create();
    badge->setName("badge");
    puppet->addChild(badge, 5);
    // Takes the original 15 steps into a movement, so that a copy starting idle in the default
    // pose differs from a copy of the current state.
    ASSERT_TRUE(puppet->animation().play("wave"));
    step(15);

    auto* copy = dynamic_cast<Armature*>(puppet->clone());
    ASSERT_NE(copy, nullptr) << "a clone keeps its class";
    m_scene->addChild(copy);
    EXPECT_EQ(copy->name(), "puppet");
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_EQ(copy->position(), (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(copy->animation().speedScale(), 0.8f);
    EXPECT_FALSE(copy->animation().isPlaying());
    // Bones once, each its own, in the default pose; the other child cloned beside them.
    ASSERT_EQ(copy->bones().size(), 3u);
    // The arm and the hat hang under the body bone, so they are not direct children. A bone cloned
    // a second time as an ordinary child would raise this count.
    EXPECT_EQ(copy->childCount(), 2u) << "the body bone and the badge";
    ASSERT_NE(copy->childByName("badge"), nullptr);
    EXPECT_NE(copy->childByName("badge"), badge);
    EXPECT_EQ(copy->childByName("badge")->localZOrder(), 5);
    // The reference for the default pose; the puppet cannot serve, being partway through "wave".
    Armature* fresh = Armature::create("puppet");
    ASSERT_NE(fresh, nullptr);
    for (const char* name : {"body", "arm", "hat"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(copy->bone(name), puppet->bone(name));
        EXPECT_EQ(copy->bone(name)->pose(), fresh->bone(name)->pose());
        EXPECT_EQ(copy->bone(name)->rotation(), fresh->bone(name)->rotation());
    }
    EXPECT_EQ(copy->bone("arm")->parent(), copy->bone("body"));
    EXPECT_NEAR(copy->bone("arm")->rotation(), 0, 1e-3);
    // The copied display must hang from the copy's own arm, not from the puppet's.
    EXPECT_EQ(copy->bone("arm")->shownDisplay()->parent(), copy->bone("arm"));

    // Each plays on its own.
    ASSERT_TRUE(copy->animation().play("spin"));
    step(5);
    EXPECT_EQ(puppet->animation().currentMovementName(), "wave");
    EXPECT_EQ(copy->animation().currentMovementName(), "spin");
    // The copy must keep playing with the original out of the scene. The puppet is not used after
    // this, as the scene may have held its last reference.
    puppet->removeFromParent();
    step(5);
    EXPECT_TRUE(copy->animation().isPlaying());
}

} // namespace
} // namespace engine
