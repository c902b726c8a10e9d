#include "engine/render/Occlusion.h"

#include "RenderFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

#include <array>
#include <functional>

using namespace engine;

namespace {

class OcclusionTest : public RenderFixture {
protected:
    // The pictures as the software renderer holds them.
    HiddenPixels::PictureOf pictureOf() {
        return [this](const DrawList::Command& image) {
            return m_textures.texture(image.text, image.greyscale);
        };
    }

    // A card: opaque inside, its corners faded and clear, as the game's cards are.
    std::string card() {
        return makePng("card.png", 24, 32, [](int x, int y) {
            const int fromSide = std::min({x, 23 - x, y, 31 - y});
            const std::uint8_t alpha = fromSide == 0 ? 0 : fromSide == 1 ? 140 : 255;
            return Color4{std::uint8_t(40 + 8 * x), std::uint8_t(200 - 5 * y), 90, alpha};
        });
    }

    TextureCache m_textures;
};

// Leaving out what later opaque pictures paint over changes no byte of the frame; the
// areas found are those of opaque, unclipped, axis-aligned pictures at full opacity only.
TEST_F(OcclusionTest, PixelsLeftOutUnderOpaquePicturesChangeNothing) {
    const std::string cardPath = card();
    const std::string background = makePng("ground.png", 40, 40, [](int x, int y) {
        return Color4{std::uint8_t(6 * x), std::uint8_t(6 * y), 120, 255};
    });
    const std::array<Vec2, 4> window = {Vec2{0, 0}, Vec2{60, 0}, Vec2{60, 100}, Vec2{0, 100}};
    const Rect whole{0, 0, 24, 32};
    auto drawCard = [&](Canvas& c, AffineTransform at, unsigned char opacity = 255,
                        Color3 tint = Color3::white()) {
        c.drawImage(cardPath, whole, whole, at, tint, opacity);
    };
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool hides; // some command's pixels lie under a later picture's opaque inside
    };
    const std::vector<Case> cases = {
        {"cards stacked at scale 1.5, the last one hiding the others' insides",
         [&](Canvas& c) {
             c.drawImage(background, {0, 0, 40, 40}, {0, 0, 100, 100}, AffineTransform::identity(),
                         Color3::white(), 255);
             for (int i = 0; i < 5; ++i) {
                 drawCard(c, {1.5f, 0, 0, 1.5f, 20.0f + float(i) * 0.25f, 30});
             }
         },
         true},
        {"cards overlapping by half, tinted, at fractional places",
         [&](Canvas& c) {
             c.fillPolygon(window, AffineTransform::identity(), {20, 60, 30, 255});
             drawCard(c, {1, 0, 0, 1, 10.3f, 20.6f});
             drawCard(c, {1, 0, 0, 1, 22.7f, 28.1f}, 255, {200, 180, 255});
             drawCard(c, {1.25f, 0, 0, 1.25f, 30.5f, 40.5f});
             c.drawText("Go", 14, {12, 30}, AffineTransform::identity(), {255, 255, 255, 255});
             drawCard(c, {1, 0, 0, 1, 14, 30});
         },
         true},
        {"a card turned a quarter and one mirrored",
         [&](Canvas& c) {
             drawCard(c, {1, 0, 0, 1, 30, 30});
             drawCard(c, {0, 1, -1, 0, 70, 30});
             drawCard(c, {-1, 0, 0, 1, 70, 40});
         },
         true},
        {"a translucent card over another hides nothing",
         [&](Canvas& c) {
             drawCard(c, {1, 0, 0, 1, 30, 30});
             drawCard(c, {1, 0, 0, 1, 32, 31}, 200);
         },
         false},
        {"a turned card over another hides nothing",
         [&](Canvas& c) {
             drawCard(c, {1, 0, 0, 1, 30, 30});
             drawCard(c, {0.9f, 0.3f, -0.3f, 0.9f, 38, 31});
         },
         false},
        {"a clipped card over another hides nothing; one written into a stencil under a later "
         "card is still written",
         [&](Canvas& c) {
             drawCard(c, {1, 0, 0, 1, 30, 30});
             c.beginStencil(0.5f);
             drawCard(c, {1, 0, 0, 1, 20, 20});
             c.endStencil(false);
             drawCard(c, {1, 0, 0, 1, 31, 30});
             c.popClip();
             drawCard(c, {1, 0, 0, 1, 20, 20});
             drawCard(c, {1, 0, 0, 1, 50, 60});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList frame;
        RecordingCanvas record(frame);
        c.draw(record);

        RasterCanvas leftOut(100, 100);
        leftOut.drawFrame(frame);
        RasterCanvas everything(100, 100);
        everything.beginFrame();
        frame.replay(everything);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(leftOut.framebuffer().pixel(x, y), everything.framebuffer().pixel(x, y))
                    << "at " << x << ", " << y;
            }
        }
        const HiddenPixels hidden(frame, leftOut.viewport(), pictureOf());
        bool hides = false;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            hides = hides || !hidden.after(i).empty();
        }
        EXPECT_EQ(hides, c.hides);
    }
}

// The area a card hides lies inside its faded sides, with half a pixel to spare, and a
// picture in the frame's last place hides nothing of its own.
TEST_F(OcclusionTest, ACardHidesOnlyItsOpaqueInside) {
    const std::string cardPath = card();
    DrawList frame;
    RecordingCanvas record(frame);
    record.drawImage(cardPath, {0, 0, 24, 32}, {0, 0, 24, 32}, {1, 0, 0, 1, 10, 10},
                     Color3::white(), 255);
    record.drawImage(cardPath, {0, 0, 24, 32}, {0, 0, 24, 32}, {2, 0, 0, 2, 20, 20},
                     Color3::white(), 255);
    RasterCanvas canvas(100, 100);
    const HiddenPixels hidden(frame, canvas.viewport(), pictureOf());
    ASSERT_EQ(hidden.after(0).size(), 1U);
    EXPECT_TRUE(hidden.after(1).empty());
    // Texels 2 to 21 across and 2 to 29 down are opaque; at scale 2 the card spans pixels
    // 20 to 68 across and, y down, 100 - 84 = 16 to 80.
    const PixelRect area = hidden.after(0)[0];
    EXPECT_GE(area.x0, 20 + 2 * 2);
    EXPECT_LE(area.x1, 20 + 2 * 22);
    EXPECT_GE(area.y0, 16 + 2 * 2);
    EXPECT_LE(area.y1, 16 + 2 * 30);
    EXPECT_GT(area.x1 - area.x0, 30);
    EXPECT_GT(area.y1 - area.y0, 45);
}

} // namespace
