/*
 * Checks the GL canvas by its pixels, mostly with the software renderer as the reference. Test
 * pictures are written as PNG files, a frame is recorded into a DrawList, and a canvas replays the
 * list and reads its pixels back into a Framebuffer. Comparisons between the two renderers allow a
 * tolerance; those of GL with GL must match exactly. The last test turns the comparison on itself,
 * so that the tolerance cannot be loose enough to hide the faults it lists.
 */
#include "engine/gles/GlesCanvas.h"

#include "engine/gles/EglOffscreen.h"
#include "engine/render/DrawList.h"
#include "engine/render/RasterCanvas.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/PictureDifference.h"

#include <GLES2/gl2.h>
#include <array>
#include <functional>

using namespace engine;

namespace {

// Both back ends draw one recorded list of calls; the pictures agree within the tolerance
// of PictureDifference (rounding of the filter and of blending, polygon sides).
class GlesCanvasTest : public RenderFixture {
protected:
    // The surface is opened first because create() takes it over by move. A fatal failure here
    // keeps the test body from running, so the tests use m_gl without a null check.
    void SetUp() override {
        RenderFixture::SetUp();
        std::string error;
        auto surface = EglOffscreen::open(error);
        ASSERT_TRUE(surface) << error;
        m_gl = GlesCanvas::create(std::move(surface), kWidth, kHeight, error);
        ASSERT_TRUE(m_gl) << error;
    }
    // Runs even when SetUp stopped half-way with m_gl still null; reset() then does nothing.
    void TearDown() override {
        m_gl.reset();
        RenderFixture::TearDown();
    }

    struct Pictures {
        Framebuffer software;
        Framebuffer gl;
    };
    // The callback runs once, against the recorder, so both renderers replay the very same list.
    // The software canvas is new on each call, but m_gl lives through the whole test, so GL state
    // left behind by one list could show in the next comparison.
    Pictures draw(const std::function<void(Canvas&)>& calls) {
        DrawList list;
        RecordingCanvas recorder(list);
        calls(recorder);
        RasterCanvas software(kWidth, kHeight);
        Pictures out;
        software.drawFrame(list, {30, 40, 50, 255});
        software.readPixels(out.software);
        m_gl->drawFrame(list, {30, 40, 50, 255});
        m_gl->readPixels(out.gl);
        return out;
    }

    static constexpr int kWidth = 96;
    static constexpr int kHeight = 80;
    std::unique_ptr<GlesCanvas> m_gl;
};

TEST_F(GlesCanvasTest, DrawsWhatTheSoftwareRendererDraws) {
    // Four half-transparent columns bring blending into the comparison. The channels stay within a
    // byte: at x = 23, y = 15 they are 230, 225 and 85.
    const std::string gradient = makePng("gradient.png", 24, 16, [](int x, int y) {
        return Color4{std::uint8_t(x * 10), std::uint8_t(y * 15), std::uint8_t(200 - x * 5),
                      std::uint8_t(x < 4 ? 128 : 255)};
    });
    // An atlas of two frames side by side: red and green; a frame never shows its neighbour.
    const std::string atlas = makePng("atlas.png", 16, 8, [](int x, int) {
        return x < 8 ? Color4{255, 0, 0, 255} : Color4{0, 255, 0, 255};
    });
    const std::array<Vec2, 4> square = {Vec2{0, 0}, Vec2{30, 0}, Vec2{30, 30}, Vec2{0, 30}};
    // Two corners point inwards, (20, 10) and (10, 15). A simple fan of triangles from the first
    // corner would paint (25, 17), which lies outside the shape, so the fill has to handle concave
    // outlines.
    const std::array<Vec2, 6> arrow = {Vec2{0, 0},   Vec2{40, 0}, Vec2{40, 30},
                                       Vec2{20, 10}, Vec2{0, 30}, Vec2{10, 15}};
    const AffineTransform moved{1, 0, 0, 1, 20, 15};
    const AffineTransform turned{0.8f, 0.6f, -0.6f, 0.8f, 50, 10};
    const AffineTransform grown{2.5f, 0, 0, 2.5f, 4, 6};

    struct Case {
        const char* name;
        std::function<void(Canvas&)> calls;
    };
    const std::vector<Case> cases = {
        {"a picture moved, scaled and turned",
         [&](Canvas& c) {
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 24, 16}, moved, Color3::white(), 255);
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 24, 16}, grown, Color3::white(), 255);
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 30, 20}, turned, Color3::white(), 255);
         }},
        {"tint and opacity",
         [&](Canvas& c) {
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 80, 60}, moved, {255, 128, 0}, 180);
         }},
        {"the grey of a disabled button",
         [&](Canvas& c) {
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 80, 60}, moved, Color3::white(), 255,
                         false, true);
         }},
        {"atlas frames, one stored turned",
         [&](Canvas& c) {
             c.drawImage(atlas, {0, 0, 8, 8}, {0, 0, 40, 40}, moved, Color3::white(), 255);
             c.drawImage(atlas, {8, 0, 8, 8}, {0, 0, 30, 40}, turned, Color3::white(), 255, true);
         }},
        {"convex and concave polygons and a stroke",
         [&](Canvas& c) {
             c.fillPolygon(square, moved, {255, 255, 0, 200});
             c.fillPolygon(arrow, turned, {0, 200, 255, 255});
             c.strokePolygon(square, true, 4, grown, {255, 0, 255, 160});
         }},
        {"text",
         [&](Canvas& c) {
             c.drawText("Level 12", 18, {4, 30}, AffineTransform::identity(), {255, 255, 255, 255});
         }},
        {"a clip, an inverted clip inside it, and the frame after both",
         [&](Canvas& c) {
             // The outer mask is a square of 30 * 2.5 = 75 from (4, 6). The inner one, inverted,
             // cuts a hole of 24 by 16 at (20, 15), so the gradient stretched over the whole frame
             // shows in the square but not in the hole.
             c.beginStencil(0.5f);
             c.fillPolygon(square, grown, {255, 255, 255, 255});
             c.endStencil(false);
             c.beginStencil(0.5f);
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 24, 16}, moved, Color3::white(), 255);
             c.endStencil(true);
             c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 96, 80}, AffineTransform::identity(),
                         {255, 255, 255}, 255);
             c.popClip();
             // This square, from (20, 15) to (50, 45), covers the former hole; if popClip() left
             // the inverted clip in force, the hole would stay unpainted.
             c.fillPolygon(square, moved, {255, 0, 0, 128});
             c.popClip();
             c.fillPolygon(square, turned, {0, 255, 0, 128});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pictures pictures = draw(c.calls);
        const testing_support::Difference difference =
            testing_support::compare(pictures.software, pictures.gl);
        EXPECT_TRUE(difference.withinTolerance()) << difference.describe();
        std::cout << c.name << ": " << difference.describe() << "\n";
        // Two empty frames would agree perfectly, so the reference must also differ from the
        // background in more than 50 pixels.
        EXPECT_GT(testing_support::changedFromClear(pictures.software, {30, 40, 50, 255}), 50u);
    }
}

// Bringing a frame up to date by redrawing its changed pixels (scissored) gives what
// drawing it whole gives.
TEST_F(GlesCanvasTest, RedrawingTheChangedPixelsGivesTheWholeFrame) {
    const std::string card = makePng("card.png", 20, 28, [](int x, int y) {
        return Color4{std::uint8_t(200 + x), std::uint8_t(y * 8), 90, 255};
    });
    auto frame = [&](float x) {
        DrawList list;
        RecordingCanvas c(list);
        c.fillPolygon(std::array<Vec2, 4>{Vec2{0, 0}, Vec2{96, 0}, Vec2{96, 80}, Vec2{0, 80}},
                      AffineTransform::identity(), {20, 60, 30, 255});
        c.drawImage(card, {0, 0, 20, 28}, {0, 0, 20, 28}, {1.5f, 0, 0, 1.5f, x, 20},
                    Color3::white(), 255);
        c.drawText("12", 12, {60, 10}, AffineTransform::identity(), {255, 255, 255, 255});
        return list;
    };
    const DrawList before = frame(10);
    // The card is 20 * 1.5 = 30 wide and moves from 10..40 to 13.5..43.5, so both places span
    // 33.5, under the limit of 50 below. The half pixel leaves edge columns partly covered, and
    // the redrawn area has to include them.
    const DrawList after = frame(13.5f);
    m_gl->drawFrame(before);
    // The new list goes first, the old one second. The old one must be what the canvas holds at
    // this moment, hence drawFrame(before) just above: the pixels outside the changed area are not
    // redrawn.
    const std::vector<PixelRect> changed = m_gl->drawChanges(after, before);
    ASSERT_EQ(changed.size(), 1u) << "the card's old and new places lie close: one area";
    EXPECT_LT(changed[0].x1 - changed[0].x0, 50) << "the card's places, not the frame";
    Framebuffer updated;
    m_gl->readPixels(updated);
    m_gl->drawFrame(after);
    Framebuffer whole;
    m_gl->readPixels(whole);
    // No tolerance here: both pictures come from the same GL canvas, so they must match bit for
    // bit.
    EXPECT_TRUE(std::equal(updated.data(), updated.data() + kWidth * kHeight, whole.data()));
    EXPECT_TRUE(m_gl->drawChanges(after, after).empty());
}

// A window's double buffer loses the picture at each swap: on such a surface the canvas
// draws into a picture of its own and present() copies it over, row for row.
TEST_F(GlesCanvasTest, OnASurfaceThatLosesItsPicturePresentCopiesTheKeptOne) {
    // An off-screen buffer that says it loses what is drawn, as a window does.
    class ForgetfulSurface final : public GlesSurface {
    public:
        // The wrapped buffer does in fact keep its pixels, which is what lets the test read the
        // surface after present().
        explicit ForgetfulSurface(std::unique_ptr<EglOffscreen> buffer)
            : m_buffer(std::move(buffer)) {}
        void bind() override { m_buffer->bind(); }
        bool resize(int w, int h) override { return m_buffer->resize(w, h); }
        [[nodiscard]] bool keepsPicture() const override { return false; }

    private:
        std::unique_ptr<EglOffscreen> m_buffer;
    };
    m_gl.reset();
    std::string error;
    auto buffer = EglOffscreen::open(error);
    ASSERT_TRUE(buffer) << error;
    auto canvas = GlesCanvas::create(std::make_unique<ForgetfulSurface>(std::move(buffer)), kWidth,
                                     kHeight, error);
    ASSERT_TRUE(canvas) << error;
    const std::string gradient = makePng("gradient.png", 24, 16, [](int x, int y) {
        return Color4{std::uint8_t(x * 10), std::uint8_t(y * 15), 80, 255};
    });
    DrawList frame;
    RecordingCanvas recorder(frame);
    recorder.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 24, 16}, {3, 0, 0, 3, 5, 10},
                       Color3::white(), 255);
    canvas->drawFrame(frame, {30, 40, 50, 255});
    Framebuffer kept;
    canvas->readPixels(kept);
    canvas->present();
    // What the surface shows now, read from its own framebuffer (rows from the bottom).
    std::vector<std::uint32_t> shown(std::size_t(kWidth) * kHeight);
    // Reads whichever framebuffer is bound, so the test relies on present() leaving the surface's
    // own bound.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // GL's row 0 is the bottom one, so y = 0 is compared with row 79 of what was read.
            differing += shown[std::size_t(kHeight - 1 - y) * kWidth + x] != kept.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(testing_support::changedFromClear(kept, {30, 40, 50, 255}), 1000u);
}

// The tolerance catches what a fault in the GL path would change: the same frame with one
// call altered on the GL side (a lost grey, a clip left out, a step of opacity, a picture
// one pixel off, a lost tint) must not pass for the software renderer's picture.
TEST_F(GlesCanvasTest, AFaultInTheGlFrameFailsTheComparison) {
    // Cells of two texels, so that a shift shows.
    const std::string gradient = makePng("checker.png", 24, 16, [](int x, int y) {
        // Scaled by 3, a cell is 6 pixels wide; with red at 240 against 20, a shift of one pixel
        // changes a column at each cell boundary.
        const bool light = (x / 2 + y / 2) % 2 == 0;
        return Color4{std::uint8_t(light ? 240 : 20), std::uint8_t(y * 15),
                      std::uint8_t(light ? 60 : 200), 255};
    });
    const std::array<Vec2, 4> square = {Vec2{10, 10}, Vec2{50, 10}, Vec2{50, 50}, Vec2{10, 50}};
    const AffineTransform grown{3, 0, 0, 3, 8, 8};
    auto frame = [&](Canvas& c, bool grey, bool clip, unsigned char opacity, float shift,
                     Color3 tint) {
        // The mask ends at 50, while the picture reaches 8 + 24 * 3 = 80 across and 56 down, so a
        // clip left out uncovers a wide strip.
        if (clip) {
            c.beginStencil(0.5f);
            c.fillPolygon(square, AffineTransform::identity(), {255, 255, 255, 255});
            c.endStencil(false);
        }
        c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 24, 16},
                    AffineTransform{3, 0, 0, 3, 8 + shift, 8}, tint, opacity, false, grey);
        if (clip) {
            c.popClip();
        }
        // Drawn the same way for each fault, this covers (8, 8) to (38, 38). Of the 40 by 40
        // clipped area it leaves 1600 - 28 * 28 = 816 pixels where a fault in the first picture
        // can show.
        c.drawImage(gradient, {0, 0, 24, 16}, {0, 0, 10, 10}, grown, Color3::white(), 255);
    };
    DrawList reference;
    RecordingCanvas recorder(reference);
    frame(recorder, true, true, 255, 0, {200, 255, 120});
    RasterCanvas software(kWidth, kHeight);
    software.drawFrame(reference);
    Framebuffer expected;
    software.readPixels(expected);

    struct Fault {
        const char* name;
        bool grey;
        bool clip;
        unsigned char opacity;
        float shift;
        Color3 tint;
    };
    // The first row repeats the reference's values and must pass; without it, a comparison that
    // rejected everything would look like a good one. Each later row changes a single value.
    const std::vector<Fault> faults = {
        {"none", true, true, 255, 0, {200, 255, 120}},
        {"the grey lost", false, true, 255, 0, {200, 255, 120}},
        {"the clip left out", true, false, 255, 0, {200, 255, 120}},
        {"opacity 235 for 255", true, true, 235, 0, {200, 255, 120}},
        {"one pixel to the right", true, true, 255, 1, {200, 255, 120}},
        {"the tint lost", true, true, 255, 0, Color3::white()},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        DrawList altered;
        RecordingCanvas alteredRecorder(altered);
        frame(alteredRecorder, fault.grey, fault.clip, fault.opacity, fault.shift, fault.tint);
        m_gl->drawFrame(altered);
        Framebuffer drawn;
        m_gl->readPixels(drawn);
        // The name decides the expected result, so "none" must stay as spelled. The string_view
        // compares characters, where == on the bare pointers would compare addresses.
        const bool faultless = std::string_view(fault.name) == "none";
        EXPECT_EQ(testing_support::compare(expected, drawn).withinTolerance(), faultless)
            << testing_support::compare(expected, drawn).describe();
    }
}

} // namespace
