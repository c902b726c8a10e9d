/*
 * Draws pictures, polygons, strokes, text and clips on a small RasterCanvas and reads pixels back
 * to check place, colour and coverage. World y runs up while pixel rows run down: on the default
 * view, world y from w to w + 1 is row 99 - w. beginFrame() starts a picture over with one colour.
 * A clip is made by beginStencil(), the shapes and endStencil(), holds for the draws that follow,
 * and ends with popClip().
 */
#include "engine/render/RasterCanvas.h"

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/text/Font.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kBlue{0, 0, 255, 255};
constexpr Color4 kWhite{255, 255, 255, 255};
constexpr Color4 kBlack{0, 0, 0, 255};
// Colours as read back from the canvas, which have another type than those passed in. At alpha 255
// the premultiplied and the straight values are equal.
const Framebuffer::Rgba kRedPixel{255, 0, 0, 255};
const Framebuffer::Rgba kBluePixel{0, 0, 255, 255};
const Framebuffer::Rgba kBlackPixel{0, 0, 0, 255};

// The transform a node with these properties has (rotation clockwise in degrees).
AffineTransform place(Vec2 position, Vec2 anchor, Size size, float scaleX, float scaleY,
                      float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const AffineTransform toAnchor{1, 0, 0, 1, -anchor.x * size.width, -anchor.y * size.height};
    const AffineTransform scale{scaleX, 0, 0, scaleY, 0, 0};
    const AffineTransform rotate{cs, -sn, sn, cs, 0, 0};
    const AffineTransform move{1, 0, 0, 1, position.x, position.y};
    // The rightmost step applies first: the anchor goes to the origin, so that scale and rotation
    // act about it, and the position is added last. With size 10, anchor 0.5, scale 2 and position
    // 50, the left side goes from 0 to -5, to -10, to 40.
    return move * rotate * scale * toAnchor;
}

// The corners lie on the circle and the sides just within it, at radius 20 and 64 sides by about
// 0.02 at most. Probes near the rim have to keep clear of more than that.
std::vector<Vec2> circle(Vec2 centre, float radius, int sides = 64) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        float angle = float(i) * 2.0f * std::numbers::pi_v<float> / float(sides);
        points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
    return points;
}

std::vector<Vec2> rectangle(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A pixel to read and whether it must show the picture or the background.
struct Probe {
    int x, y; // pixel, top-left origin
    bool lit;
};

} // namespace

// GoogleTest builds a new fixture for each test, so a changed viewport or a clip left open does
// not reach the next test.
class RasterCanvasTest : public RenderFixture {
protected:
    RasterCanvas canvas{100, 100}; // world [0, 100]^2 on 100 x 100 pixels
};

TEST_F(RasterCanvasTest, PicturesLandWhereTheirNodeTransformPutsThem) {
    const std::string red = makeSolidPng("red.png", 10, 10, kRed);
    struct Case {
        const char* name;
        AffineTransform toWorld;
        std::vector<Probe> probes;
    };
    const Size size{10, 10};
    // Probes sit just inside and just outside the expected sides: x from 20 to 30 covers pixels 20
    // to 29. The diamond has sides of 20, so its tips lie 14.1 from the centre. Pixel 37 in the
    // middle row is 12.5 away and lit; (41, 41) is 8.5 away on both axes, together 17, and stays
    // dark.
    const std::vector<Case> cases = {
        {"lower-left anchor at (20, 30) covers pixels x 20..29, rows 60..69",
         place({20, 30}, {0, 0}, size, 1, 1, 0),
         {{20, 60, true},
          {29, 69, true},
          {19, 65, false},
          {30, 65, false},
          {25, 59, false},
          {25, 70, false}}},
        {"centre anchor puts the middle on the position",
         place({50, 50}, {0.5f, 0.5f}, size, 1, 1, 0),
         {{45, 45, true},
          {54, 54, true},
          {44, 50, false},
          {55, 50, false},
          {50, 44, false},
          {50, 55, false}}},
        {"scale 2 about the centre doubles both sides",
         place({50, 50}, {0.5f, 0.5f}, size, 2, 2, 0),
         {{40, 40, true}, {59, 59, true}, {39, 50, false}, {60, 50, false}}},
        {"scale x only widens",
         place({50, 50}, {0.5f, 0.5f}, size, 3, 1, 0),
         {{36, 50, true}, {64, 50, true}, {50, 44, false}, {50, 55, false}}},
        {"45 degrees about the centre makes a diamond",
         place({50, 50}, {0.5f, 0.5f}, size, 2, 2, 45),
         {{50, 37, true}, {37, 50, true}, {41, 41, false}, {58, 58, false}, {50, 65, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.beginFrame(kBlack);
        canvas.drawImage(red, Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}, c.toWorld, Color3::white(),
                         255);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE("pixel " + std::to_string(p.x) + ", " + std::to_string(p.y));
            EXPECT_TRUE(near(at(canvas, p.x, p.y), p.lit ? kRedPixel : kBlackPixel));
        }
    }
}

TEST_F(RasterCanvasTest, RotationTurnsClockwiseOnScreen) {
    // Left half red, right half blue; a quarter turn clockwise puts red on top.
    const std::string halves =
        makePng("halves.png", 20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
    canvas.beginFrame(kBlack);
    canvas.drawImage(halves, Rect{0, 0, 20, 20}, Rect{0, 0, 20, 20},
                     place({50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90), Color3::white(), 255);
    // The picture covers rows 40 to 59 and its colours meet at row 50. Both probes stand well away
    // from that line, where filtering could mix them.
    EXPECT_TRUE(near(at(canvas, 50, 43), kRedPixel));
    EXPECT_TRUE(near(at(canvas, 50, 56), kBluePixel));
}

TEST_F(RasterCanvasTest, OpacityAndTintBlendOverWhatIsBelow) {
    const std::string red = makeSolidPng("red.png", 4, 4, kRed);
    const std::string white = makeSolidPng("white.png", 4, 4, kWhite);
    const std::string halfRed = makeSolidPng("half-red.png", 4, 4, {255, 0, 0, 128});
    struct Case {
        const char* name;
        // Refers to one of the strings above, which outlive the table.
        const std::string& picture;
        Color3 tint;
        unsigned char opacity;
        Framebuffer::Rgba expected;
    };
    // Over blue, red at opacity 128 gives 255 * 128 / 255 = 128 red and leaves 127 blue. Picture
    // alpha 128 with opacity 128 makes 128 * 128 / 255 = 64, leaving 191 blue.
    const std::vector<Case> cases = {
        {"opaque covers", red, Color3::white(), 255, {255, 0, 0, 255}},
        {"opacity 128 lets half the blue through", red, Color3::white(), 128, {128, 0, 127, 255}},
        {"opacity 0 draws nothing", red, Color3::white(), 0, {0, 0, 255, 255}},
        {"a tint colours white", white, Color3{0, 255, 0}, 255, {0, 255, 0, 255}},
        {"a tint multiplies", white, Color3{128, 64, 255}, 255, {128, 64, 255, 255}},
        {"picture alpha blends", halfRed, Color3::white(), 255, {128, 0, 127, 255}},
        {"picture alpha and opacity multiply", halfRed, Color3::white(), 128, {64, 0, 191, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.beginFrame(kBlue);
        canvas.drawImage(c.picture, Rect{0, 0, 4, 4}, Rect{10, 10, 20, 20},
                         AffineTransform::identity(), c.tint, c.opacity);
        EXPECT_TRUE(near(at(canvas, 20, 80), c.expected));
        EXPECT_TRUE(near(at(canvas, 5, 80), kBluePixel)) << "outside the picture";
    }
}

TEST_F(RasterCanvasTest, GreyscaleDrawsLuminanceBeforeTheTint) {
    const std::string red = makeSolidPng("red.png", 4, 4, kRed);
    canvas.beginFrame(kBlack);
    // The last two flags say that the frame is stored turned and that it is drawn in grey.
    canvas.drawImage(red, Rect{0, 0, 4, 4}, Rect{0, 0, 20, 20}, AffineTransform::identity(),
                     Color3::white(), 255, false, true);
    // Grey first makes the red 0.299 * 255 = 76, and the tint then keeps the red channel. Tinting
    // first would leave the red as it was and end in an even grey of 76.
    canvas.drawImage(red, Rect{0, 0, 4, 4}, Rect{50, 0, 20, 20}, AffineTransform::identity(),
                     Color3{255, 0, 0}, 255, false, true);
    EXPECT_TRUE(near(at(canvas, 10, 90), {76, 76, 76, 255}));
    EXPECT_TRUE(near(at(canvas, 60, 90), {76, 0, 0, 255}));
}

TEST_F(RasterCanvasTest, EdgesBetweenPixelsAreBlendedByCoverage) {
    const std::string white = makeSolidPng("white.png", 10, 10, kWhite);
    canvas.beginFrame(kBlack);
    // The picture spans x 20.5 to 30.5, so columns 20 and 30 are covered by half and those between
    // them fully. Half of white over black is 128.
    canvas.drawImage(white, Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10},
                     place({20.5f, 30}, {0, 0}, {10, 10}, 1, 1, 0), Color3::white(), 255);
    EXPECT_TRUE(near(at(canvas, 20, 65), {128, 128, 128, 255}, 3)) << "half-covered left column";
    EXPECT_TRUE(near(at(canvas, 21, 65), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(canvas, 30, 65), {128, 128, 128, 255}, 3)) << "half-covered right column";
    EXPECT_TRUE(near(at(canvas, 31, 65), kBlackPixel));
}

TEST_F(RasterCanvasTest, AtlasFramesDrawOnlyTheirRegionAndUnrotateTurnedFrames) {
    // A 3 x 2 frame (top row red, bottom row blue) stored turned clockwise at (1, 1) as a
    // 2 x 3 region: its left column blue, its right column red. Green fills the rest of
    // the atlas and must never show.
    const std::string atlas = makePng("atlas.png", 6, 6, [](int x, int y) -> Color4 {
        if (x >= 1 && x < 3 && y >= 1 && y < 4) {
            return x == 1 ? kBlue : kRed;
        }
        return {0, 255, 0, 255};
    });
    canvas.beginFrame(kBlack);
    // The source is given as stored, 2 wide and 3 high, the destination as seen, 30 wide and 20
    // high. One texel thus becomes a square of 10 by 10 units.
    canvas.drawImage(atlas, Rect{1, 1, 2, 3}, Rect{20, 40, 30, 20}, AffineTransform::identity(),
                     Color3::white(), 255, true);
    EXPECT_TRUE(near(at(canvas, 35, 42), kRedPixel)) << "top half";
    EXPECT_TRUE(near(at(canvas, 35, 58), kBluePixel)) << "bottom half";
    // The scan goes at least five pixels past the picture on each side. Smoothing at the edge of
    // the frame must not take in the green texels next to it.
    for (int y = 35; y < 65; ++y) {
        for (int x = 15; x < 55; ++x) {
            ASSERT_LE(int(at(canvas, x, y).g), 2) << "green bled in at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(near(at(canvas, 19, 50), kBlackPixel));
    EXPECT_TRUE(near(at(canvas, 50, 50), kBlackPixel));
}

namespace {
// A global, since countErrors() is a plain function without state of its own. It keeps its value
// between tests, so a test sets it to zero first.
int g_errorLines = 0;
void countErrors(LogLevel level, std::string_view, std::string_view) {
    if (level == LogLevel::Error) {
        ++g_errorLines;
    }
}
} // namespace

TEST_F(RasterCanvasTest, AMissingPictureDrawsNothingAndIsLoggedOnce) {
    g_errorLines = 0;
    setLogSink(countErrors);
    const std::string missing = (dir() / "missing.png").string();
    // The same path fails in three frames running. Were the failure not remembered across
    // beginFrame(), there would be at least three error lines.
    for (int frame = 0; frame < 3; ++frame) {
        canvas.beginFrame(kBlack);
        canvas.drawImage(missing, Rect{0, 0, 10, 10}, Rect{0, 0, 50, 50},
                         AffineTransform::identity(), Color3::white(), 255);
    }
    setLogSink(nullptr);
    EXPECT_GE(g_errorLines, 1);
    EXPECT_LE(g_errorLines, 2) << "one line from the canvas, at most one from the image cache";
    EXPECT_TRUE(near(at(canvas, 10, 90), kBlackPixel));
}

TEST_F(RasterCanvasTest, PolygonsFillByTheNonZeroRuleWithSoftEdges) {
    canvas.beginFrame(kBlack);
    // An L: the notch at the upper right stays empty.
    const std::vector<Vec2> ell{{10, 10}, {40, 10}, {40, 20}, {20, 20}, {20, 40}, {10, 40}};
    canvas.fillPolygon(ell, AffineTransform::identity(), kWhite);
    EXPECT_TRUE(near(at(canvas, 15, 65), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(canvas, 35, 85), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(canvas, 30, 70), kBlackPixel)) << "the notch";

    // A pentagram's centre winds twice: filled under the non-zero rule.
    std::vector<Vec2> star;
    // Steps of two fifths of a turn, 144 degrees from the top, join every second corner of a
    // pentagon, so the sides cross. The even-odd rule would leave the middle empty.
    for (int i = 0; i < 5; ++i) {
        float angle =
            std::numbers::pi_v<float> / 2 + float(i * 2) * 2 * std::numbers::pi_v<float> / 5;
        star.push_back(Vec2{70, 30} + Vec2{std::cos(angle), std::sin(angle)} * 20);
    }
    canvas.fillPolygon(star, AffineTransform::identity(), kRed);
    EXPECT_TRUE(near(at(canvas, 70, 70), kRedPixel));

    // A square on half pixels covers its border pixels by half.
    canvas.fillPolygon(rectangle(60.5f, 60.5f, 80.5f, 80.5f), AffineTransform::identity(), kWhite);
    EXPECT_TRUE(near(at(canvas, 70, 30), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(canvas, 60, 30), {128, 128, 128, 255}, 4));
    EXPECT_TRUE(near(at(canvas, 59, 30), kBlackPixel));
}

TEST_F(RasterCanvasTest, StrokesFollowTheOutlineAndBlendOnceAtCorners) {
    canvas.beginFrame(kBlack);
    const Color4 halfWhite{255, 255, 255, 128};
    canvas.strokePolygon(rectangle(20, 20, 80, 80), true, 4, AffineTransform::identity(),
                         halfWhite);
    const Framebuffer::Rgba edge = at(canvas, 50, 20); // on the top side
    EXPECT_TRUE(near(edge, {128, 128, 128, 255}));
    // Half white over black is 128. Were the two sides blended one after the other, the corner
    // where they overlap would reach about 192.
    EXPECT_TRUE(near(at(canvas, 20, 20), edge)) << "a corner is covered once, not twice";
    EXPECT_TRUE(near(at(canvas, 50, 50), kBlackPixel)) << "the inside stays empty";
    EXPECT_TRUE(near(at(canvas, 50, 15), kBlackPixel)) << "outside the width";

    canvas.beginFrame(kBlack);
    // At y 10 in a node scaled 3 high: world y 27 to 33, pixel rows 67 to 72.
    const std::vector<Vec2> open{{10, 10}, {90, 10}};
    // The size may stay empty because an anchor of (0, 0) gives no shift.
    canvas.strokePolygon(open, false, 2, place({0, 0}, {0, 0}, {}, 1, 3, 0), kWhite);
    EXPECT_TRUE(near(at(canvas, 50, 67), {255, 255, 255, 255}))
        << "a node scale widens the stroke with it";
    EXPECT_TRUE(near(at(canvas, 50, 72), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(canvas, 50, 74), kBlackPixel));
    EXPECT_TRUE(near(at(canvas, 50, 65), kBlackPixel));
}

TEST_F(RasterCanvasTest, StencilsClipLaterDrawsInsideOrOutside) {
    const AffineTransform identity = AffineTransform::identity();
    struct Case {
        const char* name;
        bool inverted;
    };
    for (Case c : {Case{"plain: only inside the circle", false},
                   Case{"inverted: only outside the circle", true}}) {
        SCOPED_TRACE(c.name);
        canvas.beginFrame(kBlack);
        canvas.beginStencil(0.05f);
        canvas.fillPolygon(circle({50, 50}, 20), identity, kWhite);
        canvas.endStencil(c.inverted);
        // The circle was filled in white, so a black pixel shows that the fill went into the
        // stencil alone.
        EXPECT_TRUE(near(at(canvas, 50, 50), kBlackPixel)) << "the stencil itself is not drawn";
        canvas.fillPolygon(rectangle(0, 0, 100, 100), identity, kRed);
        canvas.popClip();
        const Framebuffer::Rgba inside = c.inverted ? kBlackPixel : kRedPixel;
        const Framebuffer::Rgba outside = c.inverted ? kRedPixel : kBlackPixel;
        EXPECT_TRUE(near(at(canvas, 50, 50), inside));
        // This pixel's centre lies about 17.5 from the middle of the circle, the next one's about
        // 22.5, on either side of the radius of 20.
        EXPECT_TRUE(near(at(canvas, 50, 32), inside));
        EXPECT_TRUE(near(at(canvas, 50, 27), outside));
        EXPECT_TRUE(near(at(canvas, 5, 5), outside));
        // In the plain case this corner was shut out by the circle, so blue here proves that the
        // clip is gone.
        canvas.fillPolygon(rectangle(0, 0, 10, 10), identity, kBlue);
        EXPECT_TRUE(near(at(canvas, 5, 95), kBluePixel)) << "after popClip() all shows again";
    }
}

TEST_F(RasterCanvasTest, StencilPicturesCountWhereTheirAlphaPassesTheThreshold) {
    const std::string faint = makeSolidPng("faint.png", 10, 10, {255, 255, 255, 100});
    // The two thresholds lie on either side of the picture's alpha. At 0.3 the clip is the
    // picture's square; at 0.5 no pixel passes, the clip is empty and the red fill shows nowhere.
    for (float threshold : {0.3f, 0.5f}) {
        SCOPED_TRACE("threshold " + std::to_string(threshold));
        canvas.beginFrame(kBlack);
        canvas.beginStencil(threshold);
        canvas.drawImage(faint, Rect{0, 0, 10, 10}, Rect{20, 20, 60, 60},
                         AffineTransform::identity(), Color3::white(), 255);
        canvas.endStencil(false);
        canvas.fillPolygon(rectangle(0, 0, 100, 100), AffineTransform::identity(), kRed);
        canvas.popClip();
        // Alpha 100 of 255 is 0.39.
        EXPECT_TRUE(near(at(canvas, 50, 50), threshold < 0.39f ? kRedPixel : kBlackPixel));
    }
}

TEST_F(RasterCanvasTest, NestedClipsIntersect) {
    const AffineTransform identity = AffineTransform::identity();
    canvas.beginFrame(kBlack);
    // The outer clip keeps x 0 to 60 and the inner one x 40 to 100, so the red fill shows from 40
    // to 60.
    canvas.beginStencil(0);
    canvas.fillPolygon(rectangle(0, 0, 60, 100), identity, kWhite);
    canvas.endStencil(false);
    canvas.beginStencil(0);
    canvas.fillPolygon(rectangle(40, 0, 100, 100), identity, kWhite);
    canvas.endStencil(false);
    canvas.fillPolygon(rectangle(0, 0, 100, 100), identity, kRed);
    canvas.popClip();
    // Blue fills the lower half alone, so the red in the upper half stays to be probed. It reaches
    // x 60, where the outer clip still ends it.
    canvas.fillPolygon(rectangle(0, 0, 100, 50), identity, kBlue);
    canvas.popClip();
    EXPECT_TRUE(near(at(canvas, 50, 10), kRedPixel)) << "inside both";
    EXPECT_TRUE(near(at(canvas, 30, 10), kBlackPixel)) << "inside the outer clip only";
    EXPECT_TRUE(near(at(canvas, 70, 10), kBlackPixel)) << "inside the inner clip only";
    EXPECT_TRUE(near(at(canvas, 30, 90), kBluePixel)) << "the outer clip after the inner pop";
    EXPECT_TRUE(near(at(canvas, 70, 90), kBlackPixel));
}

TEST_F(RasterCanvasTest, MismatchedClipCallsAreRefusedSafely) {
    const AffineTransform identity = AffineTransform::identity();
    setLogSink([](LogLevel, std::string_view, std::string_view) {});
    canvas.beginFrame(kBlack);
    // Neither call has a clip or stencil to end. They must leave the canvas able to take the
    // proper calls that follow.
    canvas.popClip();
    canvas.endStencil(false);
    // A stencil begun while another is written joins it.
    canvas.beginStencil(0);
    canvas.fillPolygon(rectangle(0, 0, 20, 100), identity, kWhite);
    canvas.beginStencil(0);
    canvas.fillPolygon(rectangle(80, 0, 100, 100), identity, kWhite);
    // This end and the pop after it belong to the inner begin; the outer stencil is ended after
    // them. What remains is one clip of both strips, x 0 to 20 and 80 to 100, so the fill is red
    // at 10 and 90 and missing at 50.
    canvas.endStencil(false);
    canvas.popClip();
    canvas.endStencil(false);
    canvas.fillPolygon(rectangle(0, 0, 100, 100), identity, kRed);
    canvas.popClip();
    setLogSink(nullptr);
    EXPECT_TRUE(near(at(canvas, 10, 50), kRedPixel));
    EXPECT_TRUE(near(at(canvas, 90, 50), kRedPixel));
    EXPECT_TRUE(near(at(canvas, 50, 50), kBlackPixel));
}

TEST_F(RasterCanvasTest, TheViewportMapsTheVisibleWorldOntoAllPixels) {
    // The view is 200 wide and 400 high, so a pixel is 2 units across and 4 down. The square of 20
    // by 20 units then takes ten columns and the five rows 95 to 99.
    canvas.setVisibleWorld(Rect{100, 200, 200, 400});
    canvas.beginFrame(kBlack);
    canvas.fillPolygon(rectangle(100, 200, 120, 220), AffineTransform::identity(), kRed);
    EXPECT_TRUE(near(at(canvas, 0, 99), kRedPixel)) << "the lower-left corner";
    EXPECT_TRUE(near(at(canvas, 9, 95), kRedPixel));
    EXPECT_TRUE(near(at(canvas, 11, 95), kBlackPixel)) << "x halves";
    EXPECT_TRUE(near(at(canvas, 5, 93), kBlackPixel)) << "y quarters";
}

TEST_F(RasterCanvasTest, TextDrawsItsGlyphsInsideItsMeasuredBox) {
    Font& font = Font::instance();
    if (!font.isLoaded()) {
        GTEST_SKIP() << "no font file on this machine";
    }
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const float size = 16;
        const Vec2 baseline{2, 20};
        const AffineTransform toWorld = place({0, 30}, {0, 0}, {}, scale, scale, 0);
        canvas.beginFrame(kBlack);
        canvas.drawText("Hello", size, baseline, toWorld, kRed);
        // The descender is a negative height: added to the baseline it gives the lower side of the
        // box, and taken from the ascender it makes the box taller.
        const Rect box = toWorld.apply(Rect{baseline.x, baseline.y + font.descender(size),
                                            font.lineWidth("Hello", size),
                                            font.ascender(size) - font.descender(size)});
        int lit = 0;
        int litOutside = 0;
        float rightmost = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                Framebuffer::Rgba c = at(canvas, x, y);
                // Very faint pixels count as background, so a trace of a soft edge is not taken
                // for text.
                if (c.r <= 8) {
                    continue;
                }
                EXPECT_EQ(c.g, 0);
                const float wx = float(x) + 0.5f;
                const float wy = 100.0f - (float(y) + 0.5f);
                // Pixels in the box are counted as text, those more than one unit beyond it as
                // errors. The strip between belongs to neither, which leaves room for smoothed
                // edges.
                if (box.contains({wx, wy})) {
                    ++lit;
                    rightmost = std::max(rightmost, wx);
                } else if (wx < box.minX() - 1 || wx > box.maxX() + 1 || wy < box.minY() - 1 ||
                           wy > box.maxY() + 1) {
                    ++litOutside;
                }
            }
        }
        // The number of lit pixels grows with the area: more than 20 at scale 1, more than 80 at
        // scale 2.
        EXPECT_GT(lit, int(20 * scale * scale));
        EXPECT_EQ(litOutside, 0);
        EXPECT_GT(rightmost, box.minX() + box.size.width * 0.8f) << "the last glyph is drawn";
    }
}

TEST_F(RasterCanvasTest, TheCanvasCountsItsDrawsPerFrame) {
    canvas.beginFrame(kBlack);
    canvas.fillPolygon(rectangle(0, 0, 10, 10), AffineTransform::identity(), kRed);
    // The outline has four sides but counts as one draw.
    canvas.strokePolygon(rectangle(0, 0, 10, 10), true, 1, AffineTransform::identity(), kRed);
    EXPECT_EQ(canvas.drawCount(), 2u);
    canvas.beginFrame(kBlack);
    EXPECT_EQ(canvas.drawCount(), 0u);
}

// A picture drawn in parts (as a nine-slice is) shows no line where the parts meet, wherever
// the shared side falls between pixels and however the parts are stretched; a translucent
// picture is not blended twice there either.
TEST_F(RasterCanvasTest, PartsOfAPictureMeetWithoutASeam) {
    const struct {
        const char* what;
        float split; // where the parts meet, world units from the left
        float rightWidth;
        std::uint8_t alpha;
    } cases[] = {
        {"on a pixel boundary", 40, 30, 255},
        {"through pixel centres", 40.5f, 30, 255},
        {"a third into a pixel", 40.33f, 29.5f, 255},
        {"stretched far", 37.7f, 52.3f, 255},
        {"translucent, through pixel centres", 40.5f, 30, 100},
        {"translucent, stretched", 37.7f, 52.3f, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Color4 face{200, 150, 90, c.alpha};
        const std::string picture = makeSolidPng("face.png", 16, 16, face);
        canvas.beginFrame(kBlack);
        const AffineTransform world = place({0, 0}, {0, 0}, {100, 100}, 1, 1, 0);
        // The left part keeps its 8 texels at 10 units wide; the right one stretches.
        const Rect leftPart{10, 20, c.split - 10, 60};
        const Rect rightPart{c.split, 20, c.rightWidth, 60};
        // The false entry marks the side where the parts meet: the second, right, for the left
        // part and the first, left, for the right one. The sides marked true are outer edges of
        // the picture.
        canvas.drawImagePart(picture, Rect{0, 0, 8, 16}, leftPart, world, Color3::white(), 255,
                             false, false, {true, false, true, true});
        canvas.drawImagePart(picture, Rect{8, 0, 8, 16}, rightPart, world, Color3::white(), 255,
                             false, false, {false, true, true, true});
        const Rgba inside = at(canvas, 20, 50);
        // The range stays clear of the outer edges, which may be soft. With the split at 40.5 both
        // parts cover half of column 40; blended one after the other they would reach 0.75 instead
        // of full cover, a dark line in an opaque picture.
        for (int x = 12; x < int(c.split + c.rightWidth) - 2; ++x) {
            ASSERT_TRUE(near(at(canvas, x, 50), inside, 1)) << "column " << x;
        }
    }
}

// A recorded frame keeps which sides of a part join the next one: replayed, the parts of a
// translucent picture meet exactly as they do when drawn directly.
TEST_F(RasterCanvasTest, PartsReplayedFromARecordedFrameMeetAsWhenDrawnDirectly) {
    const std::string picture = makeSolidPng("face.png", 16, 16, Color4{200, 150, 90, 100});
    const AffineTransform world = place({0, 0}, {0, 0}, {100, 100}, 1, 1, 0);
    const auto drawParts = [&](Canvas& target) {
        target.drawImagePart(picture, Rect{0, 0, 8, 16}, Rect{10, 20, 30.5f, 60}, world,
                             Color3::white(), 255, false, false, {true, false, true, true});
        target.drawImagePart(picture, Rect{8, 0, 8, 16}, Rect{40.5f, 20, 30, 60}, world,
                             Color3::white(), 255, false, false, {false, true, true, true});
    };
    canvas.beginFrame(kBlack);
    drawParts(canvas);
    // The row is copied out because the replay below clears and reuses the same canvas.
    std::vector<Rgba> direct;
    for (int x = 0; x < 90; ++x) {
        direct.push_back(at(canvas, x, 50));
    }
    DrawList frame;
    RecordingCanvas recorder(frame);
    drawParts(recorder);
    canvas.beginFrame(kBlack);
    frame.replay(canvas);
    for (int x = 0; x < 90; ++x) {
        // Compared exactly, without a tolerance, since both passes make the same calls.
        ASSERT_EQ(at(canvas, x, 50), direct[std::size_t(x)]) << "column " << x;
    }
}

// Scales near zero once overflowed the rasteriser's fixed-point steps and converted
// out-of-range floats to integers; now such a picture, smaller than a pixel's worth of
// texels, leaves the frame as it was, whether squeezed on one axis or both, turned or
// not. A picture at an ordinary scale next to it still draws.
TEST_F(RasterCanvasTest, PicturesScaledNearlyToNothingDrawNothingAndStaySafe) {
    const std::string red = makeSolidPng("red.png", 64, 64, kRed);
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation;
    };
    const std::vector<Case> cases = {
        {"both axes at 1e-5", 1e-5f, 1e-5f, 0},  {"one axis at 1e-5", 1e-5f, 1, 0},
        {"the other axis at 1e-5", 1, 1e-5f, 0}, {"both at 1e-5, turned", 1e-5f, 1e-5f, 37},
        {"both at 1e-7", 1e-7f, 1e-7f, 0},       {"one at 1e-30", 1e-30f, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.beginFrame({0, 0, 0, 255});
        canvas.drawImage(red, {0, 0, 64, 64}, {0, 0, 64, 64},
                         place({50, 50}, {0.5f, 0.5f}, {64, 64}, c.scaleX, c.scaleY, c.rotation),
                         Color3::white(), 255);
        int lit = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Any difference from the background counts, however faint.
                lit += at(canvas, x, y) != Rgba{0, 0, 0, 255};
            }
        }
        EXPECT_EQ(lit, 0);
    }
    canvas.beginFrame({0, 0, 0, 255});
    // At this scale the picture is 0.64 pixels wide, from 49.68 to 50.32, so it covers about a
    // tenth of pixel (50, 50). The check therefore asks for a change and not for full red.
    canvas.drawImage(red, {0, 0, 64, 64}, {0, 0, 64, 64},
                     place({50, 50}, {0.5f, 0.5f}, {64, 64}, 0.01f, 0.01f, 0), Color3::white(),
                     255);
    EXPECT_NE(at(canvas, 50, 50), (Rgba{0, 0, 0, 255})) << "a picture at 1/100 still shows";
}
