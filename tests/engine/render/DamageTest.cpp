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
        int largestArea; // pixels; 0: any
    };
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
        const PixelRect changed = updated.drawChanges(frame, shown);
        RasterCanvas whole(100, 100);
        whole.drawFrame(frame);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(updated.framebuffer().pixel(x, y), whole.framebuffer().pixel(x, y))
                    << "pixel " << x << ", " << y;
            }
        }
        const int area = (changed.x1 - changed.x0) * (changed.y1 - changed.y0);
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
