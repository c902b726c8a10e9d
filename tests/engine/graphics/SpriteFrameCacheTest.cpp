/*
 * Checks how SpriteFrameCache loads atlases from JSON, finds frames by name and forgets them
 * again. A name is looked up among the loaded atlases and then as a picture file, and a plain name
 * may be swapped for a localized variant. The fixture writes one picture and one atlas before each
 * test, and the test decides when to load them. The cache is a singleton, so a clean start depends
 * on TempResources emptying it. The last test checks the naming rules for variants on their own.
 */
#include "engine/graphics/SpriteFrameCache.h"

#include "GraphicsTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Ref;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using graphics_test::LogCapture;
using graphics_test::TempResources;

namespace {

// The first frame leaves out the optional fields. The second is stored turned: its 40 x 52 region
// is shown as 52 x 40 and sits at (6, 4) in a 60 x 48 original.
const char* kCoinsAtlas = R"({
  "image": "atlas/coins.png",
  "frames": {
    "jinbi_2.png": { "rect": [0, 0, 64, 64] },
    "xingxing_1.png": { "rect": [64, 0, 40, 52], "rotated": true,
                        "original": [60, 48], "trim": [6, 4] }
  }
})";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture has to exist, because an atlas that names a missing one is refused, and its
        // 128 x 64 pixels bound the rects an atlas may use.
        resources.writePng("atlas/coins.png", 128, 64);
        resources.write("atlas/coins.json", kCoinsAtlas);
    }
    // Runs after the test's own Refs are gone but before the fixture's directory is removed.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    SpriteFrameCache& cache = SpriteFrameCache::instance();
    TempResources resources;
};

} // namespace

TEST_F(SpriteFrameCacheTest, FramesOfAnAtlasAreFoundByName) {
    ASSERT_TRUE(cache.addAtlas("atlas/coins.json"));
    EXPECT_TRUE(cache.hasAtlas("atlas/coins.json"));

    SpriteFrame* coin = cache.frame("jinbi_2.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->imagePath(), "atlas/coins.png");
    EXPECT_EQ(coin->sourceRect(), Rect(0, 0, 64, 64));
    EXPECT_FALSE(coin->isRotated());
    EXPECT_EQ(coin->size(), Size(64, 64));
    // Without "original" and "trim" the frame counts as untrimmed: the original size equals the
    // shown size and the offset is zero.
    EXPECT_EQ(coin->originalSize(), Size(64, 64));
    EXPECT_EQ(coin->trimmedRectInFrame(), Rect(0, 0, 64, 64));

    SpriteFrame* star = cache.frame("xingxing_1.png");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isRotated());
    EXPECT_EQ(star->sourceRect(), Rect(64, 0, 40, 52)) << "the region as stored";
    EXPECT_EQ(star->size(), Size(52, 40)) << "shown unrotated";
    EXPECT_EQ(star->originalSize(), Size(60, 48));
    // trimmed 52 x 40 at (6, 4) from the top of a 60 x 48 frame: 4 rows above, 4 below
    EXPECT_EQ(star->trimmedRectInFrame(), Rect(6, 4, 52, 40));
}

TEST_F(SpriteFrameCacheTest, LoadingAnAtlasTwiceChangesNothing) {
    ASSERT_TRUE(cache.addAtlas("atlas/coins.json"));
    // A Ref keeps the frame alive, so an equal pointer below means the same object and not a new
    // one at its old address.
    Ref<SpriteFrame> first = cache.frame("jinbi_2.png");
    // The file now gives another rect for the same name. If the second load read it, the frame
    // would change to (1, 1, 2, 2).
    resources.write("atlas/coins.json", R"({"image": "atlas/coins.png", "frames": {
        "jinbi_2.png": {"rect": [1, 1, 2, 2]}}})");
    EXPECT_TRUE(cache.addAtlas("atlas/coins.json"));
    EXPECT_EQ(cache.frame("jinbi_2.png"), first.get());
    EXPECT_EQ(first->sourceRect(), Rect(0, 0, 64, 64));
}

TEST_F(SpriteFrameCacheTest, RemovingAnAtlasRemovesItsFramesButNotFromSprites) {
    ASSERT_TRUE(cache.addAtlas("atlas/coins.json"));
    Ref<SpriteFrame> held = cache.frame("jinbi_2.png");
    cache.removeAtlas("atlas/coins.json");
    EXPECT_FALSE(cache.hasAtlas("atlas/coins.json"));
    {
        LogCapture capture;
        // The file fallback finds nothing either, since the directory has no picture called
        // jinbi_2.png.
        EXPECT_EQ(cache.frame("jinbi_2.png"), nullptr);
        EXPECT_EQ(capture.count("jinbi_2.png"), 1u);
    }
    EXPECT_EQ(held->size(), Size(64, 64)) << "a holder keeps its frame alive";
    // Removing an atlas that was never loaded must pass without harm; there is no result to check.
    cache.removeAtlas("atlas/never-loaded.json");
}

TEST_F(SpriteFrameCacheTest, ANameInTwoAtlasesResolvesToTheOneLoadedFirst) {
    resources.writePng("atlas/more.png", 32, 32);
    // bao.png appears in this atlas alone, which shows that a duplicate name does not keep the
    // other frames from loading.
    resources.write("atlas/more.json", R"({"image": "atlas/more.png", "frames": {
        "jinbi_2.png": {"rect": [0, 0, 32, 32]}, "bao.png": {"rect": [0, 0, 16, 16]}}})");
    ASSERT_TRUE(cache.addAtlas("atlas/coins.json"));
    {
        LogCapture capture;
        ASSERT_TRUE(cache.addAtlas("atlas/more.json"));
        EXPECT_EQ(capture.count("jinbi_2.png"), 1u) << "the duplicate is logged";
    }
    EXPECT_EQ(cache.frame("jinbi_2.png")->imagePath(), "atlas/coins.png");
    EXPECT_EQ(cache.frame("bao.png")->imagePath(), "atlas/more.png");

    // The later frame was hidden, not dropped: once the first atlas is gone, the same name leads
    // to the second without loading it again.
    cache.removeAtlas("atlas/coins.json");
    ASSERT_NE(cache.findFrame("jinbi_2.png"), nullptr);
    EXPECT_EQ(cache.findFrame("jinbi_2.png")->imagePath(), "atlas/more.png");
}

TEST_F(SpriteFrameCacheTest, ANameInNoAtlasFallsBackToAPictureFile) {
    resources.writePng("turntable/shan.png", 90, 30);
    SpriteFrame* shine = cache.frame("turntable/shan.png");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->imagePath(), "turntable/shan.png");
    // A frame made from a file covers the whole picture, so its rect and original size come from
    // the PNG's own 90 x 30.
    EXPECT_EQ(shine->sourceRect(), Rect(0, 0, 90, 30));
    EXPECT_EQ(shine->originalSize(), Size(90, 30));
    EXPECT_EQ(cache.frame("turntable/shan.png"), shine) << "kept for the next lookup";

    // an atlas frame of the same name wins once its atlas is loaded
    resources.write("atlas/shine.json", R"({"image": "atlas/coins.png", "frames": {
        "turntable/shan.png": {"rect": [0, 0, 8, 8]}}})");
    // Between atlases the first one loaded wins, but a frame made from a file gives way even
    // though it was there first.
    ASSERT_TRUE(cache.addAtlas("atlas/shine.json"));
    EXPECT_EQ(cache.frame("turntable/shan.png")->imagePath(), "atlas/coins.png");
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsOneClearLogLineAndNull) {
    LogCapture capture;
    EXPECT_EQ(cache.frame("nothing_here.png"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("sprite frame not found: \"nothing_here.png\""),
              std::string::npos)
        << capture.lines()[0];

    // Empties the lines but keeps the capture installed, so the next check sees what findFrame
    // logs and nothing older.
    capture.clear();
    EXPECT_EQ(cache.findFrame("nothing_here.png"), nullptr);
    EXPECT_TRUE(capture.lines().empty()) << "findFrame is quiet";
}

TEST_F(SpriteFrameCacheTest, AddedFramesAreFoundByName) {
    Ref<SpriteFrame> frame =
        SpriteFrame::create("atlas/coins.png", Rect(10, 10, 5, 5), false, Size(5, 5), Vec2());
    cache.addFrame("custom", frame.get());
    EXPECT_EQ(cache.frame("custom"), frame.get());
    // Frames added by hand go too. The local Ref still holds this one, so the null below is about
    // the cache and not the frame's life.
    cache.removeAll();
    EXPECT_EQ(cache.findFrame("custom"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AMalformedAtlasIsRefusedWhole) {
    // fault is text that the log must contain. Two cases turn on sums: a rect at x 100 with width
    // 40 ends at 140, beyond the 128 of the picture, and a trim of 2 plus a width of 4 exceeds the
    // original 5. In the case of the short rect a.png is valid and b.png is not, so finding no
    // a.png proves that the good frame was dropped as well.
    const struct {
        const char* what;
        const char* json;
        const char* fault;
    } cases[] = {
        {"not JSON", "{ this is not json", "not a JSON object"},
        {"no picture name", R"({"frames": {}})", "\"image\""},
        {"picture missing", R"({"image": "atlas/none.png", "frames": {}})", "atlas/none.png"},
        {"no frames", R"({"image": "atlas/coins.png"})", "\"frames\""},
        {"rect too short", R"({"image": "atlas/coins.png", "frames": {
            "a.png": {"rect": [0, 0, 4, 4]}, "b.png": {"rect": [0, 0, 4]}}})",
         "b.png"},
        {"empty rect",
         R"({"image": "atlas/coins.png", "frames": {"a.png": {"rect": [0, 0, 0, 4]}}})", "a.png"},
        {"negative",
         R"({"image": "atlas/coins.png", "frames": {"a.png": {"rect": [-1, 0, 4, 4]}}})", "a.png"},
        {"outside the picture",
         R"({"image": "atlas/coins.png", "frames": {"a.png": {"rect": [100, 0, 40, 4]}}})",
         "outside the picture"},
        {"rotated not a flag",
         R"({"image": "atlas/coins.png", "frames": {"a.png": {"rect": [0, 0, 4, 4], "rotated": 1}}})",
         "\"rotated\""},
        {"trim outside original",
         R"({"image": "atlas/coins.png", "frames": {"a.png": {"rect": [0, 0, 4, 4],
             "original": [5, 5], "trim": [2, 0]}}})",
         "a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path serves all cases. This works because a refused atlas is not remembered; a
        // loaded one would return true without reading the new text.
        resources.write("atlas/bad.json", c.json);
        LogCapture capture;
        EXPECT_FALSE(cache.addAtlas("atlas/bad.json"));
        EXPECT_FALSE(cache.hasAtlas("atlas/bad.json"));
        EXPECT_EQ(cache.findFrame("a.png"), nullptr) << "nothing of a refused atlas is loaded";
        // More than one line is allowed, but the atlas path and the fault must each appear in
        // exactly one.
        ASSERT_FALSE(capture.lines().empty());
        EXPECT_EQ(capture.count("atlas/bad.json"), 1u);
        EXPECT_EQ(capture.count(c.fault), 1u) << capture.lines().back();
    }
    // Has to come after the loop, whose captures reset the sink when they end.
    LogCapture capture;
    EXPECT_FALSE(cache.addAtlas("atlas/absent.json"));
    EXPECT_EQ(capture.count("atlas not found: \"atlas/absent.json\""), 1u);
}

TEST_F(SpriteFrameCacheTest, APlainNameGivesTheChosenVariantAndAsksOnlyForVariedNames) {
    resources.write("atlas/words.json", R"({"image": "atlas/coins.png", "frames": {
        "free.png": {"rect": [0, 0, 60, 20]},
        "free@CH.png": {"rect": [0, 20, 60, 20]},
        "free@TW.png": {"rect": [0, 40, 60, 20]},
        "jinbi_2.png": {"rect": [64, 0, 20, 20]}}})");
    ASSERT_TRUE(cache.addAtlas("atlas/words.json"));
    // The chooser holds references to these two locals: the loop changes its answer through
    // variant, and asked counts how often the cache calls it.
    int asked = 0;
    std::string variant;
    engine::Localization::setVariantChooser([&] {
        ++asked;
        return variant;
    });
    // The y of the rect tells which frame was returned: 0 for the plain one, 20 for CH, 40 for TW.
    // An unknown variant such as FR falls back to the plain frame.
    const struct {
        const char* variant;
        float top; // of the frame the plain name gives
    } cases[] = {{"", 0}, {"CH", 20}, {"TW", 40}, {"FR", 0} /* no such variant: the plain */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        variant = c.variant;
        SpriteFrame* free = cache.frame("free.png");
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->sourceRect().origin.y, c.top);
    }
    // One question for each of the four lookups, the empty answer included, so the choice is not
    // cached and a change takes effect at once.
    EXPECT_EQ(asked, 4);
    variant = "CH";
    EXPECT_EQ(cache.frame("jinbi_2.png")->sourceRect(), Rect(64, 0, 20, 20));
    // A full variant name is taken literally: the chooser would say CH, but the TW frame comes
    // back.
    EXPECT_EQ(cache.frame("free@TW.png")->sourceRect().origin.y, 40) << "a variant by its name";
    EXPECT_EQ(asked, 4) << "names without variants do not ask";

    cache.removeAtlas("atlas/words.json");
    EXPECT_EQ(cache.findFrame("free.png"), nullptr);
    EXPECT_EQ(asked, 4) << "the variants went with their atlas";
    // The chooser refers to locals of this test, so it must be replaced before they go out of
    // scope.
    engine::Localization::setVariantChooser({});
}

TEST(LocalizationNames, VariantsSitBeforeTheExtension) {
    using engine::Localization;
    // The variant goes before the last dot of the file name. A dot in a folder does not count, so
    // "ui.v2/free" gets it at the end, and an empty variant leaves the name as it is.
    EXPECT_EQ(Localization::variantName("free.png", "CH"), "free@CH.png");
    EXPECT_EQ(Localization::variantName("title", "TW"), "title@TW");
    EXPECT_EQ(Localization::variantName("ui.v2/free", "CH"), "ui.v2/free@CH");
    EXPECT_EQ(Localization::variantName("free.png", ""), "free.png");
    EXPECT_EQ(Localization::plainName("free@CH.png"), "free.png");
    EXPECT_EQ(Localization::plainName("a/title@TW"), "a/title");
    // In order: no @ at all, nothing before it, nothing between it and the extension, and an @
    // that belongs to a folder.
    for (const char* notVariant : {"free.png", "@CH.png", "free@.png", "mail@x/free.png"}) {
        EXPECT_EQ(Localization::plainName(notVariant), std::nullopt) << notVariant;
    }
}
