/*
 * Draws pairs of slightly different scenes and checks that updating the older frame gives the same
 * pixels as drawing the newer one whole. Scenes are recorded through a RecordingCanvas into a
 * DrawList; drawFrame() paints the old list, and drawChanges() then brings that same canvas up to
 * the new list and returns the changed rectangles. The second test takes such rectangles from
 * changedAreas() directly, given two lists and a viewport.
 */
#include "engine/render/Damage.h"

#include "RenderFixture.h"
#include "engine/render/DrawList.h"

#include <array>
#include <functional>

using namespace engine;

namespace {

class DamageTest : public RenderFixture {};

// A frame brought up to date from the last one by redrawing only its changed pixels is
// the same, byte for byte, as the frame drawn whole; the changed area is as small as the
// change, and empty for the same frame.
TEST_F(DamageTest, RedrawingTheChangedPixelsGivesTheWholeFrame) {
    // The two left columns have alpha 90, so they blend with what lies below. Redrawing them over
    // old pixels without first restoring the ground would give other bytes.
    const std::string card = makePng("card.png", 20, 28, [](int x, int y) {
        return Color4{std::uint8_t(200 + x), std::uint8_t(y * 8), 90,
                      std::uint8_t(x < 2 ? 90 : 255)};
    });
    const std::array<Vec2, 4> panel = {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 40}, Vec2{0, 40}};
    struct Scene {
        Vec2 cardAt{30, 30};
        unsigned char opacity = 255;
        std::string label = "Score 10";
        float clipWidth = 60;
        bool extraCard = false;
    };
    auto draw = [&](Canvas& c, const Scene& s) {
        c.fillPolygon(panel, AffineTransform::identity(), {20, 60, 30, 255});
        c.beginStencil(0.5f);
        const std::array<Vec2, 4> window = {Vec2{10, 10}, Vec2{10 + s.clipWidth, 10},
                                            Vec2{10 + s.clipWidth, 90}, Vec2{10, 90}};
        // The card spans x 30 to 60 and y 30 to 72, within this window at width 60 as at 80.
        // Widening the clip thus changes the recorded calls but no pixel, and the case still
        // expects an area.
        c.fillPolygon(window, AffineTransform::identity(), {255, 255, 255, 255});
        c.endStencil(false);
        c.drawImage(card, {0, 0, 20, 28}, {0, 0, 20, 28},
                    AffineTransform{1.5f, 0, 0, 1.5f, s.cardAt.x, s.cardAt.y}, Color3::white(),
                    s.opacity);
        c.popClip();
        c.drawText(s.label, 12, {5, 80}, AffineTransform::identity(), {255, 255, 255, 255});
        if (s.extraCard) {
            c.drawImage(card, {0, 0, 20, 28}, {0, 0, 20, 28}, {1, 0, 0, 1, 70, 50}, Color3::white(),
                        255);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        // A negative value means that no area may come back; 0 still demands at least one.
        int largestArea; // pixels; 0: any
    };
    // The card covers 30 by 42 pixels. The bound for fading, 36 by 48, leaves three pixels on each
    // side for soft edges; a move of 2.5 needs 32.5 by 42 and may take 40 by 50.
    const std::vector<Case> cases = {
        {"nothing changes", [](Scene&) {}, -1},
        {"the card moves a little", [](Scene& s) { s.cardAt.x += 2.5f; }, 40 * 50},
        {"the card fades", [](Scene& s) { s.opacity = 120; }, 36 * 48},
        {"the label's text changes", [](Scene& s) { s.label = "Score 11"; }, 0},
        {"the clip widens", [](Scene& s) { s.clipWidth = 80; }, 0},
        {"a card comes", [](Scene& s) { s.extraCard = true; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene before;
        Scene after;
        c.change(after);
        DrawList shown;
        DrawList frame;
        RecordingCanvas recordShown(shown);
        RecordingCanvas recordFrame(frame);
        draw(recordShown, before);
        draw(recordFrame, after);

        RasterCanvas updated(100, 100);
        updated.drawFrame(shown);
        // The new list comes first, then the one whose pixels the canvas already holds.
        const std::vector<PixelRect> changed = updated.drawChanges(frame, shown);
        RasterCanvas whole(100, 100);
        whole.drawFrame(frame);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(updated.framebuffer().pixel(x, y), whole.framebuffer().pixel(x, y))
                    << "pixel " << x << ", " << y;
            }
        }
        int area = 0;
        for (const PixelRect& r : changed) {
            // Rectangles are half-open, and pixels shared by two of them count twice.
            area += (r.x1 - r.x0) * (r.y1 - r.y0);
        }
        if (c.largestArea < 0) {
            EXPECT_TRUE(changed.empty());
        } else {
            EXPECT_FALSE(changed.empty());
        }
        if (c.largestArea > 0) {
            EXPECT_LE(area, c.largestArea);
        }
    }
}

} // namespace

namespace {

// Changes far apart stay apart, so that a moving marker at the bottom and a pulsing button
// at the top redraw two small areas rather than the band between them; changes close
// together, and more areas than are worth redrawing one by one, merge.
TEST(ChangedAreas, FarChangesStayApartAndNearOnesMerge) {
    Viewport viewport{Rect{0, 0, 400, 400}, 400, 400};
    auto frame = [](std::vector<Vec2> places) {
        DrawList list;
        RecordingCanvas canvas(list);
        for (Vec2 at : places) {
            // No picture of this name is made here; the calls are just recorded.
            canvas.drawImage("marker.png", {0, 0, 10, 10}, {0, 0, 10, 10}, {1, 0, 0, 1, at.x, at.y},
                             Color3::white(), 255);
        }
        return list;
    };
    const DrawList shown = frame({{20, 20}, {300, 350}, {200, 200}});
    EXPECT_TRUE(changedAreas(shown, shown, viewport).empty());
    EXPECT_EQ(changedAreas(frame({{22, 20}, {300, 353}, {200, 200}}), shown, viewport).size(), 2u)
        << "the two moved markers, apart";
    EXPECT_EQ(changedAreas(frame({{22, 20}, {300, 350}, {200, 200}}), shown, viewport).size(), 1u)
        << "the old and new places of one marker, together";
    std::vector<Vec2> many;
    std::vector<Vec2> moved;
    // A grid of four by three markers, each moved by 1. The areas lie at least 89 pixels apart, so
    // it is their number that makes them merge.
    for (int i = 0; i < 12; ++i) {
        many.push_back({float(i % 4) * 100, float(i / 4) * 130});
        moved.push_back({float(i % 4) * 100 + 1, float(i / 4) * 130});
    }
    EXPECT_EQ(changedAreas(frame(moved), frame(many), viewport).size(), 1u)
        << "twelve areas merge into one";
    // With two calls against three the whole viewport is returned, though one marker alone is
    // gone.
    EXPECT_EQ(changedAreas(frame({{20, 20}, {300, 350}}), shown, viewport),
              (std::vector<PixelRect>{{0, 0, 400, 400}}))
        << "a call less: everything";
}

} // namespace
