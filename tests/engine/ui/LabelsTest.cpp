/*
 * Checks the size and drawing of labels, bars, buttons, panels and pictures without a real screen.
 * Widgets draw into a recording canvas, and the tests read back which picture, source area,
 * destination and colour each call asked for. The canvas keeps adding to its lists within a test,
 * so later draws are found at higher indexes, and an unchanged count proves that nothing was
 * drawn. Pictures are written to temporary resources first, because widgets take their sizes from
 * them.
 */
#include "UiTestSupport.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

// Each test gets a new fixture, so its canvas starts empty and the recorded indexes begin at 0.
class Labels : public ::testing::Test {
protected:
    uitest::TempResources resources;
    uitest::RecordingCanvas canvas;

    void SetUp() override {
        // A digit atlas of 11 cells of 20 x 30 in one row: "/0123456789".
        resources.writePicture("digits.png", 220, 30);
        resources.writePicture("bar.png", 200, 20);
        resources.writePicture("btn_normal.png", 120, 50);
        resources.writePicture("btn_grey.png", 120, 50);
        resources.writePicture("btn_down.png", 120, 50);
    }
};

} // namespace

TEST_F(Labels, aDigitLabelIsAsWideAsItsCharactersTimesTheItemWidth) {
    struct Case {
        const char* text;
        float width;
    };
    // Width is the character count times 20, whether or not a character has a cell: "1x2" is 60
    // wide though 'x' is not in the atlas. Empty text has no width but keeps the cell height of
    // 30.
    const Case cases[] = {{"", 0}, {"7", 20}, {"/120", 80}, {"12000", 100}, {"1x2", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextAtlas* label = TextAtlas::create(c.text, "digits.png", 20, 30, '/');
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->contentSize(), (Size{c.width, 30}));
    }
}

TEST_F(Labels, aDigitLabelDrawsEachCharacterFromItsAtlasCell) {
    TextAtlas* label = TextAtlas::create("/09x", "digits.png", 20, 30, '/');
    label->draw(canvas, AffineTransform::identity());

    // 'x' has no cell: it keeps its place and draws nothing.
    ASSERT_EQ(canvas.images.size(), 3u);
    // The cell index is the character code minus that of the start character: '9' is 57 and '/' is
    // 47, so cell 10 begins at 10 * 20 = 200.
    const float expectedSourceX[] = {0, 20, 200}; // '/', '0', '9' are cells 0, 1, 10
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.images[i].path, "digits.png");
        EXPECT_EQ(canvas.images[i].source, (Rect{expectedSourceX[i], 0, 20, 30}));
        EXPECT_EQ(canvas.images[i].destination, (Rect{20.0f * static_cast<float>(i), 0, 20, 30}));
    }
}

TEST_F(Labels, aTextLabelMeasuresWithTheEnginesFont) {
    const Font& font = Font::instance();
    // Stops early without a font, as the comparisons below would say nothing about real text.
    ASSERT_TRUE(font.isLoaded()) << "the engine's font is needed to measure text";

    Text* label = Text::create("Only 5 more challenge", 40);
    float width = font.lineWidth("Only 5 more challenge", 40);
    // Guards the next check, which would also pass if the font measured everything as 0.
    ASSERT_GT(width, 100.0f);
    EXPECT_FLOAT_EQ(label->contentSize().width, width);
    EXPECT_FLOAT_EQ(label->contentSize().height,
                    TextLayout::layout("Only 5 more challenge", 40, {}).size().height);

    label->setText("Two\nlines");
    // A label with several lines is as wide as its widest one. Changing the text or the font size
    // must measure again without a further call.
    EXPECT_FLOAT_EQ(label->contentSize().width,
                    std::max(font.lineWidth("Two", 40), font.lineWidth("lines", 40)));
    EXPECT_EQ(label->textLayout().lines().size(), 2u);

    label->setFontSize(20);
    EXPECT_FLOAT_EQ(label->contentSize().width,
                    std::max(font.lineWidth("Two", 20), font.lineWidth("lines", 20)));
}

TEST_F(Labels, aTextLabelInAFixedBoxKeepsTheBoxAndWrapsInsideIt) {
    Text* label = Text::create("You have collected 150 stars and more", 30);
    // Taken before the box is set. It shows that the text is too long for 200, and later that
    // clearing the box brings the old width back.
    float singleLine = label->contentSize().width;
    label->setTextAreaSize({200, 150});
    label->setHorizontalAlignment(HorizontalAlignment::Center);

    EXPECT_EQ(label->contentSize(), (Size{200, 150}));
    ASSERT_GT(singleLine, 200.0f);
    EXPECT_GT(label->textLayout().lines().size(), 1u);
    for (const TextLayout::Line& line : label->textLayout().lines()) {
        EXPECT_LE(line.width, 200.0f) << line.text;
    }
    label->draw(canvas, AffineTransform::identity());
    // One draw call per line, since each line has its own starting point.
    EXPECT_EQ(canvas.texts.size(), label->textLayout().lines().size());

    label->setTextAreaSize({});
    EXPECT_FLOAT_EQ(label->contentSize().width, singleLine) << "a zero box is auto size again";
}

TEST_F(Labels, aProgressBarClampsItsPercent) {
    struct Case {
        float in;
        float out;
    };
    // NaN compares false with everything, so a clamp made only of "below 0" and "above 100" tests
    // would let it through; it has to end up as 0. Infinity is clamped like any other large value.
    const Case cases[] = {{-5, 0},
                          {0, 0},
                          {37.5f, 37.5f},
                          {100, 100},
                          {145, 100},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 100}};
    LoadingBar* bar = LoadingBar::create("bar.png", PictureKind::File);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        bar->setPercent(c.in);
        EXPECT_FLOAT_EQ(bar->percent(), c.out);
    }
}

TEST_F(Labels, aProgressBarDrawsItsPictureCroppedFromTheGrowingEdge) {
    LoadingBar* bar = LoadingBar::create("bar.png", PictureKind::File, 25);
    ASSERT_EQ(bar->contentSize(), (Size{200, 20}));
    bar->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.images.size(), 1u);
    // 25 percent of 200 is 50. Source and destination are cropped alike, so the picture is
    // uncovered and not squeezed.
    EXPECT_EQ(canvas.images[0].source, (Rect{0, 0, 50, 20}));
    EXPECT_EQ(canvas.images[0].destination, (Rect{0, 0, 50, 20}));

    bar->setDirection(LoadingBarDirection::RightToLeft);
    bar->draw(canvas, AffineTransform::identity());
    // Growing from the right, the visible 50 start at 200 - 50 = 150 in both rectangles, so the
    // pixels stay in place as the bar fills.
    EXPECT_EQ(canvas.images[1].source, (Rect{150, 0, 50, 20}));
    EXPECT_EQ(canvas.images[1].destination, (Rect{150, 0, 50, 20}));

    bar->setPercent(0);
    bar->draw(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.images.size(), 2u) << "an empty bar draws nothing";
}

TEST_F(Labels, aButtonThatIsNotBrightIsDrawnInGreyScale) {
    // No disabled picture is given here, so the grey state has to fall back to the normal one. The
    // second button has its own, which is drawn in grey scale too.
    Button* plain = Button::create("btn_normal.png", "", "", PictureKind::File);
    Button* withDisabled =
        Button::create("btn_normal.png", "btn_down.png", "btn_grey.png", PictureKind::File);
    EXPECT_EQ(plain->contentSize(), (Size{120, 50}));
    EXPECT_TRUE(plain->isTouchEnabled()) << "buttons take touches from the start";

    plain->draw(canvas, AffineTransform::identity());
    plain->setBright(false);
    plain->draw(canvas, AffineTransform::identity());
    withDisabled->setBright(false);
    withDisabled->draw(canvas, AffineTransform::identity());

    ASSERT_EQ(canvas.images.size(), 3u);
    EXPECT_FALSE(canvas.images[0].greyscale);
    EXPECT_TRUE(canvas.images[1].greyscale);
    EXPECT_EQ(canvas.images[1].path, "btn_normal.png");
    EXPECT_TRUE(canvas.images[2].greyscale);
    EXPECT_EQ(canvas.images[2].path, "btn_grey.png");
}

TEST_F(Labels, aPressedButtonShowsItsPressedPictureAndZooms) {
    Button* button = Button::create("btn_normal.png", "btn_down.png", "", PictureKind::File);
    button->setPressedZoom(0.1f);
    button->setHighlighted(true);
    button->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.images.size(), 1u);
    EXPECT_EQ(canvas.images[0].path, "btn_down.png");
    // A zoom of 0.1 makes 120 * 1.1 = 132. The extra 12 is shared between both sides, so the left
    // edge moves to -6 and the button grows about its centre.
    EXPECT_NEAR(canvas.images[0].destination.size.width, 132, 1e-3);
    EXPECT_NEAR(canvas.images[0].destination.origin.x, -6, 1e-3);
    EXPECT_FLOAT_EQ(button->scale(), 1) << "zooming leaves the node's own scale alone";
}

TEST_F(Labels, aPanelBackgroundFadesWithBothOpacities) {
    Panel* panel = Panel::create({720, 1280});
    panel->draw(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.fills.empty()) << "no background until a colour is set";

    // Either opacity at zero hides the background, and then no fill is recorded at all, not even a
    // fully transparent one. The indexes below rely on this.
    panel->setBackgroundColor(Color3::black());
    panel->setBackgroundOpacity(255);
    panel->setOpacity(0);
    panel->draw(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.fills.empty()) << "a dialog backdrop starts invisible";

    panel->setOpacity(180);
    panel->draw(canvas, AffineTransform::identity());
    panel->setBackgroundOpacity(100);
    panel->setOpacity(255);
    panel->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.fills.size(), 2u);
    // The alpha is the product of both opacities over 255: 255 * 180 / 255 = 180, then 100 * 255 /
    // 255 = 100.
    EXPECT_EQ(canvas.fills[0].color.a, 180);
    EXPECT_EQ(canvas.fills[1].color.a, 100);
    EXPECT_EQ(canvas.fills[0].points.size(), 4u);
    // The third point is the corner opposite the origin, so it equals the panel's size.
    EXPECT_EQ(canvas.fills[0].points[2], (Vec2{720, 1280}));
}

TEST(Picture, aRotatedTrimmedFrameMapsItsCropToTheStoredPixels) {
    uitest::TempResources resources;
    resources.writePicture("atlas.png", 256, 256);
    // A 40 x 20 frame trimmed to 30 x 20 (5 transparent columns each side), stored turned
    // 90° clockwise at (100, 50) as 20 x 30.
    SpriteFrameCache::instance().addFrame(
        "bar_rot.png",
        SpriteFrame::create("atlas.png", Rect{100, 50, 20, 30}, true, {40, 20}, {5, 0}));
    Picture picture = Picture::load("bar_rot.png", PictureKind::Frame);
    ASSERT_FALSE(picture.empty());
    // Callers see the untrimmed upright size, so trimming and turning do not affect layout.
    EXPECT_EQ(picture.size(), (Size{40, 20}));

    uitest::RecordingCanvas canvas;
    // The left half of the frame: the first 5 columns are empty, then 15 pixel columns.
    picture.drawRegion(canvas, {0, 0, 20, 20}, {0, 0, 20, 20}, AffineTransform::identity(),
                       Color3::white(), 255);
    ASSERT_EQ(canvas.images.size(), 1u);
    // Columns 0 to 4 of the requested 20 are trimmed away, so drawing starts at x = 5 and is 15
    // wide.
    EXPECT_EQ(canvas.images[0].destination, (Rect{5, 0, 15, 20}));
    // The frame's first 15 columns are the stored region's first 15 rows.
    EXPECT_EQ(canvas.images[0].source, (Rect{100, 50, 20, 15}));
    EXPECT_TRUE(canvas.images[0].rotated);
    // The cache is shared by the whole process, so the frame is removed to keep it out of other
    // tests.
    SpriteFrameCache::instance().removeAll();
}
