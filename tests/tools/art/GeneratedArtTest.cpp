// The generated pictures and the animation files, loaded through the engine as the game
// loads them: frames found with the sizes the layouts are drawn for, every bone showing a
// frame that exists, every movement the game plays present with a sensible length, and
// the picture generator giving the same bytes on every run.

#include "engine/animation/AnimationLibrary.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::AnimationLibrary;
using engine::Files;
using engine::SpriteFrameCache;

// Puts both atlases into the shared frame cache before each test, so the tests can look frames up
// by bare name without knowing which atlas holds them.
class GeneratedArt : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths come first because the atlas names below are relative and are resolved
        // against them.
        Files::instance().setSearchPaths(Files::defaultSearchPaths());
        ASSERT_TRUE(SpriteFrameCache::instance().addAtlas("GameUI/cards.atlas.json"));
        ASSERT_TRUE(SpriteFrameCache::instance().addAtlas("GameUI/ui.atlas.json"));
    }

    // The assertion returns from this helper only, not from the calling test, so one missing frame
    // is reported by name and the remaining frames are still checked. Sizes are whole numbers,
    // which floats hold exactly, so plain equality is enough.
    static void expectFrame(const std::string& name, float width, float height) {
        engine::SpriteFrame* frame = SpriteFrameCache::instance().findFrame(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->originalSize().width, width) << name;
        EXPECT_EQ(frame->originalSize().height, height) << name;
    }

    // Reads and decodes the full picture, for tests that look at pixels; tests that need only a
    // size ask ImageInfo instead. A file that is not found gives nullptr, so callers assert on the
    // result before using it.
    static std::shared_ptr<const engine::Image> decoded(const std::string& name) {
        const auto bytes = Files::instance().readBytes(name);
        if (!bytes) {
            return nullptr;
        }
        return engine::Image::decodePng(*bytes, name);
    }
};

TEST_F(GeneratedArt, EveryCardFrameExistsAtTheCardSize) {
    expectFrame("card_front.png", 78, 108);
    expectFrame("card_back.png", 78, 108);
    expectFrame("wildbrand.png", 78, 108);
    expectFrame("card_shadow.png", 84, 114);
    expectFrame("paiguoduyingying.png", 84, 114);
    // Rank glyphs come in two colours of thirteen faces, 26 frames from A_1_1.png to A_2_13.png.
    // The suits below are separate frames, numbered 1 to 4.
    for (int colour = 1; colour <= 2; ++colour) {
        for (int face = 1; face <= 13; ++face) {
            expectFrame("A_" + std::to_string(colour) + "_" + std::to_string(face) + ".png", 24,
                        30);
        }
    }
    for (int suit = 1; suit <= 4; ++suit) {
        expectFrame("A_type1_" + std::to_string(suit) + ".png", 48, 48);
    }
}

TEST_F(GeneratedArt, FramesTheGameNamesAreInTheInterfaceAtlas) {
    const std::vector<std::string> names = {
        "xingxing_1.png",      "xingxing_2.png",     "jinbi_2.png",   "shengying_1.png",
        "shengying_2.png",     "jianli_1.png",       "jiangli_2.png", "jiangli_3.png",
        "challenge_black.png", "challenge_red.png",  "gou_1.png",     "gou_2.png",
        "Completed.png",       "curbutton.png",      "notbutton.png", "unlockbutton.png",
        "challengebtn.png",    "challengeclear.png", "bao.png",       "challenge.png",
        "sanjiao.png",         "bonus.png",          "jinbidui.png",  "wildcard.png",
        "rounds.png",          "wildcard_1.png",     "tou_3.png"};
    // Only presence is checked here, and with EXPECT, so a single run lists every name that is
    // missing.
    for (const std::string& name : names) {
        EXPECT_NE(SpriteFrameCache::instance().findFrame(name), nullptr) << name;
    }
    for (int i = 1; i <= 13; ++i) {
        EXPECT_NE(SpriteFrameCache::instance().findFrame("challenge_" + std::to_string(i) + ".png"),
                  nullptr);
    }
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NE(
            SpriteFrameCache::instance().findFrame("challenge_color_" + std::to_string(i) + ".png"),
            nullptr);
    }
    // The round avatar stencil is both a frame and a file of the same size.
    expectFrame("tou_3.png", 72, 72);
    // This lookup goes through the file on disk and not through the atlas, so the two copies are
    // checked independently.
    EXPECT_EQ(engine::ImageInfo::instance().imageSize("tou_3.png"), (engine::Size{72, 72}));
}

TEST_F(GeneratedArt, TheCardFaceIsOpaqueWithRoundedCorners) {
    const auto sheet = decoded("GameUI/cards.png");
    ASSERT_NE(sheet, nullptr);
    engine::SpriteFrame* face = SpriteFrameCache::instance().findFrame("card_front.png");
    ASSERT_NE(face, nullptr);
    // The frame's stored region, top-left origin (the atlas keeps frames upright).
    std::ifstream in(*Files::instance().fullPath("GameUI/cards.atlas.json"));
    std::stringstream text;
    text << in.rdbuf();
    // The search includes the quotes, so a longer name that merely contains this one cannot match.
    // The first bracket after the name is then taken as the start of the frame's region, which
    // means the region has to stay the first array in the frame's entry.
    const auto rectAt = text.str().find("\"card_front.png\"");
    ASSERT_NE(rectAt, std::string::npos);
    int x = 0, y = 0;
    // The spaces in the format match any run of white space, including none, so both "[80,2" and
    // "[ 80, 2" are read. The result must be 2, one for each number; otherwise x and y would not
    // be usable as an offset into the sheet.
    ASSERT_EQ(std::sscanf(text.str().c_str() + text.str().find('[', rectAt), "[ %d , %d", &x, &y),
              2);
    // The offset (39, 54) is half of the 78 x 108 card. Index 3 is the alpha byte, and 255 is
    // fully opaque.
    EXPECT_EQ(sheet->pixel(x + 39, y + 54)[3], 255) << "the middle of the face is paper";
    EXPECT_GT(sheet->pixel(x + 39, y + 54)[0], 230);
    EXPECT_EQ(sheet->pixel(x, y)[3], 0) << "the corner is cut round";
}

TEST_F(GeneratedArt, DigitAtlasesHoldOneInkedCellPerCharacter) {
    struct Case {
        const char* file;
        int cellWidth, cellHeight;
    };
    // Each strip is one row of eleven equal cells, so the expected widths are 22 * 11 = 242, 26 *
    // 11 = 286 and 20 * 11 = 220. A new strip needs only its cell size added here.
    for (const Case& c :
         {Case{"fonts/digits_white.png", 22, 30}, Case{"fonts/digits_gold.png", 26, 36},
          Case{"fonts/digits_brown.png", 20, 28}}) {
        SCOPED_TRACE(c.file);
        const auto image = decoded(c.file);
        // The sizes are asserted before any pixel is read, because the loops below index the
        // picture by cell and would run past its edge in a smaller one.
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width(), c.cellWidth * 11) << "the characters /0123456789";
        ASSERT_EQ(image->height(), c.cellHeight);
        std::vector<std::vector<std::uint8_t>> cells;
        for (int cell = 0; cell < 11; ++cell) {
            std::vector<std::uint8_t> alpha;
            int inked = 0;
            for (int py = 0; py < c.cellHeight; ++py) {
                for (int px = 0; px < c.cellWidth; ++px) {
                    const std::uint8_t a = image->pixel(cell * c.cellWidth + px, py)[3];
                    alpha.push_back(a);
                    // Only pixels more than half opaque count as ink, so a faint soft edge does
                    // not make an empty cell look drawn.
                    inked += a > 128 ? 1 : 0;
                }
            }
            // More than a twentieth of the cell must be inked. For the 22 x 30 cells that is 660 /
            // 20 = 33, so at least 34 pixels; integer division rounds the 26 x 36 limit down from
            // 46.8 to 46.
            EXPECT_GT(inked, c.cellWidth * c.cellHeight / 20) << "cell " << cell << " is drawn";
            cells.push_back(std::move(alpha));
        }
        // Compares each pair once, 55 pairs for eleven cells. Only alpha was collected, so the
        // same glyph drawn twice is caught even if its colours differ.
        for (std::size_t a = 0; a < cells.size(); ++a) {
            for (std::size_t b = a + 1; b < cells.size(); ++b) {
                EXPECT_NE(cells[a], cells[b]) << "cells " << a << " and " << b << " differ";
            }
        }
    }
}

TEST_F(GeneratedArt, PicturesLoadedByFileHaveTheirLaidOutSizes) {
    // These pictures are asked for by path and not by frame name, so the atlases loaded in SetUp
    // play no part in their sizes.
    auto& info = engine::ImageInfo::instance();
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "section/zhenmianbeijing_" + std::to_string(i) + ".jpg";
        EXPECT_EQ(info.imageSize(name), (engine::Size{720, 1280})) << name;
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "turntable/turntable" + std::to_string(i) + ".png";
        EXPECT_EQ(info.imageSize(name), (engine::Size{560, 560})) << name;
    }
    EXPECT_EQ(info.imageSize("turntable/shan.png"), (engine::Size{300, 300}));
    EXPECT_EQ(info.imageSize("bg/loading.png"), (engine::Size{720, 1280}));
    EXPECT_EQ(info.imageSize("bg/logo.png"), (engine::Size{560, 260}));
    // Chapter pictures: the sizes the map's cell heights are computed from.
    std::ifstream sizes(std::string(VELLORAN_TEST_FIXTURES) +
                        "/../../tools/tables/chapter_pictures.csv");
    std::string line;
    // Drops the header row, which would otherwise reach std::stof as text and throw.
    std::getline(sizes, line);
    int rows = 0;
    while (std::getline(sizes, line)) {
        std::stringstream fields(line);
        std::string chapter, tex, width, height;
        // The columns are read by position: chapter, picture path, width, height. The chapter is
        // read only to step past it, and further columns would be ignored.
        std::getline(fields, chapter, ',');
        std::getline(fields, tex, ',');
        std::getline(fields, width, ',');
        std::getline(fields, height, ',');
        EXPECT_EQ(info.imageSize(tex), (engine::Size{std::stof(width), std::stof(height)})) << tex;
        ++rows;
    }
    // The count also guards the loop itself: if the table could not be opened, the loop would not
    // run once and no size would be checked, yet rows would be 0 and fail here. Adding a chapter
    // picture means changing this number.
    EXPECT_EQ(rows, 15);
}

// The animation files the loading scene preloads, and the armatures the game creates by name
// with every movement it plays.
struct Armature {
    const char* file;
    // The key for looking the armature up in the library once its file is registered.
    const char* name;
    // Movements that must exist; others in the same file are not reported.
    std::vector<const char*> movements;
};

// Shared by both animation tests below: one checks names and frames, the other registers these
// files before measuring lengths. An armature used in the length table must therefore be listed
// here as well.
const std::vector<Armature> kArmatures = {
    {"animation/shenglixingxingliangbai.csb", "shenglixingxingliangbai", {"Animation1"}},
    {"animation/zhuanpan.csb", "zhuanpan", {"Animation1"}},
    {"animation/yanhuabaozha.csb", "yanhuabaozha", {"qingse", "honse", "huangse", "lvse", "zise"}},
    {"animation/bailydonghua/bailydonghua.csb", "bailydonghua", {"Animation1"}},
    {"animation/fantisticdonghua/fantisticdonghua.csb", "fantisticdonghua", {"Animation1"}},
    {"animation/hourlydonghua/hourlydonghua.csb", "hourlydonghua", {"Animation1"}},
    {"animation/trydonghua/trydonghua.csb", "trydonghua", {"Animation1"}},
    {"animation/1yunwu/1yunwu.csb", "1yunwu", {"Animation1"}},
    {"animation/xiangzidonghua/xiangzi.csb", "xiangzi", {"Animation1"}},
    {"animal/shibaipaisanfei3/shibaipaisanfei3.csb",
     "shibaipaisanfei3",
     {"kaijupaifeiru_1", "dishangfangpaidhua", "dixiafangpaidhua", "huipaidonghua",
      "paidoudongtishichi", "bukedianjipai", "zhengmianpaifangzhuang", "fangmianpaifangzhuang"}},
    {"animal/shuzhichuodonghua/shuzhichuodonghua.csb", "shuzhichuodonghua", {"Animation2"}},
    {"animal/jinbidiaoluo/jinbidiaoluo.csb", "jinbidiaoluo", {"Animation1"}},
    {"animation/danqianlinqu_coco/danqianlinqu_coco.csb", "danqianlinqu_coco", {"Animation1"}},
    {"animal/zhuye_shoushi_coco/zhuye_shoushi_coco.csb", "zhuye_shoushi_coco", {"Animation1"}},
    {"animal/pai_wannengpai_coco/pai_wannengpai_coco.csb",
     "pai_wannengpai_coco",
     {"wnp_1", "wnp_2", "wnp_3"}},
};

TEST_F(GeneratedArt, EveryArmatureHasItsMovementsAndShowsExistingFrames) {
    for (const Armature& a : kArmatures) {
        SCOPED_TRACE(a.file);
        // The file must be registered before its armature can be looked up by name. A failure here
        // ends the test, while a missing movement below is only recorded, so that all missing
        // movements are listed together.
        ASSERT_TRUE(AnimationLibrary::instance().registerFile(a.file));
        const auto data = AnimationLibrary::instance().armature(a.name);
        ASSERT_NE(data, nullptr) << a.name;
        for (const char* movement : a.movements) {
            EXPECT_NE(data->movement(movement), nullptr) << a.name << " plays " << movement;
        }
        for (const auto& bone : data->bones) {
            // A bone can switch between several displays, and each one names a frame in the shared
            // cache. All of them are checked, not just the first, since a movement may show any of
            // them.
            for (const std::string& frame : bone.displays) {
                engine::SpriteFrame* found = SpriteFrameCache::instance().findFrame(frame);
                ASSERT_NE(found, nullptr) << bone.name << " shows " << frame;
                EXPECT_GT(found->originalSize().width, 0);
            }
        }
    }
    // The card's effect animation carries the bones the card puts its rank and suit on.
    const auto card = AnimationLibrary::instance().armature("shibaipaisanfei3");
    ASSERT_NE(card, nullptr);
    // Looked up by exact name, so renaming either bone in the animation data fails here.
    EXPECT_NE(card->bone("face"), nullptr);
    EXPECT_NE(card->bone("suit_1"), nullptr);
}

TEST_F(GeneratedArt, MovementsLastAsLongAsTheirScenesExpect) {
    struct Case {
        const char* armature;
        const char* movement;
        float speedScale; // what the game sets before playing it
        // Bounds on the time as played, after speedScale is applied, both inclusive.
        float minSeconds, maxSeconds;
        bool loop;
    };
    const Case cases[] = {
        {"xiangzi", "Animation1", 1.0f, 0.8f, 2.2f, false}, // the chest opens before its reward
        {"shibaipaisanfei3", "kaijupaifeiru_1", 0.7f, 0.9f, 1.1f,
         false}, // the one-second deal flight
        {"shibaipaisanfei3", "dishangfangpaidhua", 1.0f, 0.25f, 0.45f,
         false}, // flips: a third of a second
        {"shibaipaisanfei3", "dixiafangpaidhua", 1.5f, 0.25f, 0.45f, false},
        {"shibaipaisanfei3", "huipaidonghua", 1.0f, 0.25f, 0.45f, false},
        {"shibaipaisanfei3", "paidoudongtishichi", 1.3f, 0.3f, 1.0f, false},
        {"shibaipaisanfei3", "bukedianjipai", 1.0f, 0.2f, 0.6f, false},
        {"shibaipaisanfei3", "zhengmianpaifangzhuang", 0.8f, 0.3f, 2.0f, true},
        {"shibaipaisanfei3", "fangmianpaifangzhuang", 0.8f, 0.3f, 2.0f, true},
        {"yanhuabaozha", "qingse", 1.0f, 0.5f, 1.5f, false},
        {"1yunwu", "Animation1", 1.0f, 0.8f, 2.5f, false},
        {"zhuanpan", "Animation1", 1.0f, 0.2f, 2.0f, true},
        {"pai_wannengpai_coco", "wnp_1", 1.0f, 0.5f, 2.0f, true},
        {"pai_wannengpai_coco", "wnp_2", 1.0f, 0.2f, 1.0f, false},
        {"pai_wannengpai_coco", "wnp_3", 1.0f, 0.5f, 2.0f, true},
        {"danqianlinqu_coco", "Animation1", 1.0f, 0.5f, 2.0f, true},
        {"zhuye_shoushi_coco", "Animation1", 1.0f, 0.4f, 2.0f, true},
        {"shuzhichuodonghua", "Animation2", 1.0f, 0.4f, 2.0f, true},
        {"jinbidiaoluo", "Animation1", 1.0f, 0.8f, 2.5f, false},
        {"shenglixingxingliangbai", "Animation1", 1.0f, 0.4f, 1.9f, false},
    };
    // Registers everything up front, because the cases name armatures and not files, and several
    // cases share one armature.
    for (const Armature& a : kArmatures) {
        ASSERT_TRUE(AnimationLibrary::instance().registerFile(a.file));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.armature) + " " + c.movement);
        const auto data = AnimationLibrary::instance().armature(c.armature);
        ASSERT_NE(data, nullptr);
        const engine::MovementData* movement = data->movement(c.movement);
        ASSERT_NE(movement, nullptr);
        // A higher scale plays faster, so the stored length is divided by it. The deal flight at
        // 0.7 must last 0.9 to 1.1 s, which allows a stored length of about 0.63 to 0.77 s; the
        // flip at 1.5 must last 0.25 to 0.45 s, which allows 0.375 to 0.675 s.
        const float seconds = movement->durationSeconds() / c.speedScale;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // The loop flag comes from the animation data itself and does not depend on the speed.
        EXPECT_EQ(movement->loop, c.loop);
    }
}

// Runs the generator again into a folder of its own and compares the result with what the build
// produced. It works on files alone, so it needs neither the fixture nor its atlases.
TEST(GeneratedArtBuild, TheGeneratorDrawsTheSameBytesOnEveryRun) {
    const std::filesystem::path built = std::filesystem::path(VELLORAN_BINARY_DIR) / "generated";
    const std::filesystem::path fresh =
        std::filesystem::temp_directory_path() / ("velloran-art-" + std::to_string(::getpid()));
    // The build writes the options it draws with next to the generator.
    std::ifstream options(std::string(VELLORAN_BINARY_DIR) + "/tools/art/art-options.txt");
    std::string artOptions;
    // Only the first line is used. A file that cannot be opened leaves the string empty, and the
    // assertion below stops the test before the generator runs with options unlike the build's.
    std::getline(options, artOptions);
    ASSERT_FALSE(artOptions.empty());
    // The two paths are quoted so that the shell keeps any spaces in them, while the options stay
    // unquoted so that it splits them into separate arguments.
    const std::string command = std::string("\"") + VELLORAN_BINARY_DIR +
                                "/tools/art/velloran_art\" cards \"" + fresh.string() + "\" " +
                                artOptions;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The atlas description is compared along with the picture, so a change in where frames are
    // placed is caught as well as a change in their pixels.
    for (const char* name : {"GameUI/cards.png", "GameUI/cards.atlas.json"}) {
        std::ifstream a(built / name, std::ios::binary), b(fresh / name, std::ios::binary);
        std::stringstream x, y;
        x << a.rdbuf();
        y << b.rdbuf();
        // Two files that are both missing would read as two empty strings and compare equal, so
        // the built one must have content first.
        EXPECT_FALSE(x.str().empty()) << name;
        EXPECT_EQ(x.str(), y.str()) << name;
    }
    // The comparisons above do not end the test, so the folder is removed even when the bytes
    // differ.
    std::filesystem::remove_all(fresh);
}

} // namespace
