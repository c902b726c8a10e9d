/*
 * Checks that layout texts and picture variants follow the same language choice as the language
 * table. The fixture installs the language hooks and answers the host's country query from a
 * variable, counting each query. One test builds a dialog per language and country and compares
 * its title and picture; the other uses the counter to show when the host is asked at all.
 */
#include "app/PlayerLanguage.h"

#include "engine/graphics/SpriteFrameCache.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "platform/AdvUtil.h"
#include "tests/app/ShellFixture.h"

namespace {

class PlayerLanguageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The base has to run first, since the handler below goes into the host it installs.
        installLanguageHooks();
        // The handler reads the country when it is called, so a test can change the answer at any
        // time without registering again.
        host->registerHandler(AdvUtil::kActivityClass, "getCurrentCountry", "()Ljava/lang/String;",
                              [this](std::span<const engine::HostValue>) {
                                  ++asked;
                                  return engine::HostValue(country);
                              });
    }
    void TearDown() override {
        // The hooks are set through static functions and would outlast the fixture, so both are
        // cleared before the base is torn down.
        engine::Localization::setTextLookup({});
        engine::Localization::setVariantChooser({});
        ShellTest::TearDown();
    }

    std::string country;
    // Grows over the whole test and is not reset between checks.
    int asked = 0;
};

// The shipped layouts and pictures speak the language the language table's texts are chosen
// in: English, or on a Chinese device simplified Chinese in China and traditional elsewhere.
TEST_F(PlayerLanguageTest, LayoutsAndPicturesFollowTheChoiceOfTheTexts) {
    // English is paired with CN and Other with FR to show that the country has no effect unless
    // the device language is Chinese.
    const struct {
        engine::Language language;
        const char* country;
        const char* title;   // the task dialog's ribbon
        const char* picture; // the frame shown for "free.png"
    } cases[] = {
        {engine::Language::English, "CN", "Daily Tasks", "free.png"},
        {engine::Language::Chinese, "CN", "每日任务", "free@CH.png"},
        {engine::Language::Chinese, "TW", "每日任務", "free@TW.png"},
        {engine::Language::Chinese, "HK", "每日任務", "free@TW.png"},
        {engine::Language::Other, "FR", "Daily Tasks", "free.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::languageName(c.language)) + " " + c.country);
        // Language and country must be set before the dialog is built, because each row's title is
        // read from a newly built dialog.
        engine::Device::setLanguageOverride(c.language);
        country = c.country;
        engine::Ref<engine::Node> dialog(
            engine::LayoutReader::instance().build("GameUI/TaskDialog.csb"));
        ASSERT_NE(dialog, nullptr);
        auto* title = dynamic_cast<engine::Text*>(dialog->findDescendant("caption"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
        // Makes sure the variant exists; otherwise the comparison below could pass with null on
        // both sides.
        ASSERT_NE(frames.findFrame(c.picture), nullptr);
        EXPECT_EQ(frames.frame("free.png"), frames.findFrame(c.picture));
    }
    // Words come from the table's rows: the picture's words are those of its language.
    EXPECT_EQ(languageText(401, LanguageColumn::Simplified), "免费");
    EXPECT_EQ(languageText(401, LanguageColumn::Traditional), "免費");
    EXPECT_EQ(languageText(401, LanguageColumn::English), "FREE");
}

TEST_F(PlayerLanguageTest, TheHostIsAskedOnlyOnAChineseDeviceAndOnlyForVariedPictures) {
    engine::Device::setLanguageOverride(engine::Language::English);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // No layout is built in this test, so the atlas has to be loaded by hand.
    ASSERT_TRUE(frames.addAtlas("GameUI/ui.atlas.json"));
    (void)frames.frame("free.png");
    (void)frames.frame("jinbi_2.png");
    // The first picture does have variants, yet nothing was asked: an English device settles the
    // choice without the country.
    EXPECT_EQ(asked, 0);

    engine::Device::setLanguageOverride(engine::Language::Chinese);
    country = "CN";
    (void)frames.frame("jinbi_2.png");
    EXPECT_EQ(asked, 0) << "a picture without words has no variants to choose from";
    (void)frames.frame("free.png");
    // One query for one varied picture; the count was still 0 after the wordless one.
    EXPECT_EQ(asked, 1);
}

} // namespace
