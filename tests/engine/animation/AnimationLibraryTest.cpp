/*
 * Checks how animation files are registered by path and how their armatures are then found by
 * name. A temporary directory is searched before the fixtures, so a test can write, break or
 * repair a file and see whether the library reads it again. The tests cover repeated registration,
 * rejected files, name clashes, removal while an armature is still alive, and the loading of
 * atlases that a file names. Log lines are captured where a call should complain exactly once or
 * stay quiet.
 */
#include "AnimationTestSupport.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_animation::AnimationTest;
using testing_animation::LogCapture;
using testing_animation::TemporaryDirectory;

// Reads the fixture directly instead of through the engine's search paths. One test uses the text
// as the base for a changed copy.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(VELLORAN_TEST_FIXTURES) + "/animation/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names no atlas and no displays, so it registers without any picture on disk.
const char* kOneArmature = R"({
    "version": 1,
    "armatures": [ { "name": "lamp", "bones": [ { "name": "glow" } ],
                     "movements": [ { "name": "Animation1", "duration": 4 } ] } ]
})";

class AnimationLibraryTest : public AnimationTest {
protected:
    // The base class sets the search paths itself and registers the puppet file from the fixtures,
    // so it has to run first. Called afterwards, it would replace the paths set here and the
    // temporary files would not be found.
    void SetUp() override {
        AnimationTest::SetUp();
        // The temporary directory first, so its files are found before the fixtures.
        Files::instance().setSearchPaths(
            {m_directory.path(), std::filesystem::path(VELLORAN_TEST_FIXTURES)});
    }

    // A member lives from before SetUp until after TearDown, so the files exist for the whole test
    // and are removed with the fixture object.
    TemporaryDirectory m_directory;
};

TEST_F(AnimationLibraryTest, RegistersEveryArmatureOfAFileOnce) {
    AnimationLibrary& library = AnimationLibrary::instance();
    EXPECT_TRUE(library.isRegistered("animation/puppet.csb"));
    EXPECT_EQ(library.armatureNames("animation/puppet.csb"),
              (std::vector<std::string>{"puppet", "puppetShadow"}));
    ASSERT_NE(library.armature("puppetShadow"), nullptr);
    // Armatures are looked up by their own name, without the file they came from. That is why
    // names must be unique across files.
    EXPECT_EQ(library.armature("puppetShadow")->movements.size(), 1u);
    EXPECT_EQ(library.armature("nobody"), nullptr);

    // A second registration must not read the file again: the copy on disk is broken now.
    m_directory.write("anim/lamp.csb", kOneArmature);
    ASSERT_TRUE(library.registerFile("anim/lamp.csb"));
    std::shared_ptr<const ArmatureData> first = library.armature("lamp");
    m_directory.write("anim/lamp.csb", "{ broken");
    // Starts capturing after the first registration, so what is logged below comes from the second
    // one.
    LogCapture log;
    EXPECT_TRUE(library.registerFile("anim/lamp.csb"));
    // Compares pointers, not contents: the armature must be the same object as before, not an
    // equal one parsed anew.
    EXPECT_EQ(library.armature("lamp"), first);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnimationLibraryTest, AMissingOrMalformedFileLogsOneLineAndRegistersNothing) {
    AnimationLibrary& library = AnimationLibrary::instance();
    struct Case {
        const char* what;
        const char* text; // nullptr: no file at all
        const char* expectedLog;
    };
    // The last case has a valid first armature: nothing of a rejected file registers.
    const Case cases[] = {
        {"a missing file", nullptr, "cannot read animation file \"anim/bad.csb\""},
        {"a file that is not JSON", "<xml/>", "\"anim/bad.csb\" rejected: not valid JSON"},
        {"a file with a wrong field",
         R"({ "version": 1, "armatures": [
              { "name": "fine", "bones": [ { "name": "b" } ] },
              { "name": "broken", "bones": [ { "name": "b", "scaleX": "big" } ] } ] })",
         "\"anim/bad.csb\" rejected: armatures[1].bones[0].scaleX: must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind, so that the case with no text really finds no
        // file. Removing a path that does not exist is not an error.
        std::filesystem::remove(m_directory.path() / "anim/bad.csb");
        if (c.text != nullptr) {
            m_directory.write("anim/bad.csb", c.text);
        }
        LogCapture log;
        EXPECT_FALSE(library.registerFile("anim/bad.csb"));
        // Exactly one line, so a caller does not have to log the failure again.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.expectedLog), std::string::npos) << log.lines()[0];
        EXPECT_FALSE(library.isRegistered("anim/bad.csb"));
        // In the last case "fine" is valid and stands before the broken armature. It must be
        // missing all the same, so nothing may be registered until the whole file has been
        // accepted.
        EXPECT_EQ(library.armature("fine"), nullptr);
        EXPECT_EQ(library.armature("broken"), nullptr);
    }

    // Once the file is fixed, registering it works.
    m_directory.write("anim/bad.csb", kOneArmature);
    // The failures above were not remembered for this path: the same name is read from disk again
    // and now succeeds.
    EXPECT_TRUE(library.registerFile("anim/bad.csb"));
    EXPECT_NE(library.armature("lamp"), nullptr);
}

TEST_F(AnimationLibraryTest, AnArmatureNameTakenByAnotherFileKeepsTheFirst) {
    // The 14 characters replaced below are the name together with its two quotes.
    std::string text = fixtureText("puppet.csb");
    // Same armatures, but the shadow gets another name: "puppet" clashes, the other does not.
    text.replace(text.find("\"puppetShadow\""), 14, "\"puppetCopy\"");
    m_directory.write("anim/copy.csb", text);
    std::shared_ptr<const ArmatureData> original = AnimationLibrary::instance().armature("puppet");

    LogCapture log;
    // A name clash does not fail the registration. The clashing armature is left out with one log
    // line and the rest of the file is used.
    EXPECT_TRUE(AnimationLibrary::instance().registerFile("anim/copy.csb"));
    EXPECT_EQ(log.count("armature \"puppet\" of \"anim/copy.csb\" is already registered"), 1u);
    EXPECT_EQ(AnimationLibrary::instance().armature("puppet"), original);
    EXPECT_NE(AnimationLibrary::instance().armature("puppetCopy"), nullptr);
    // The list holds what this file really added, without the name it lost to the first file.
    EXPECT_EQ(AnimationLibrary::instance().armatureNames("anim/copy.csb"),
              (std::vector<std::string>{"puppetCopy"}));

    // Removing the second file must not take the first file's armature with it.
    AnimationLibrary::instance().removeFile("anim/copy.csb");
    EXPECT_EQ(AnimationLibrary::instance().armature("puppet"), original);
    EXPECT_EQ(AnimationLibrary::instance().armature("puppetCopy"), nullptr);
}

TEST_F(AnimationLibraryTest, RemovingAFileLeavesLiveArmaturesPlaying) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    AnimationLibrary::instance().removeFile("animation/puppet.csb");
    // After the removal the name can create nothing new, but the puppet made before must go on
    // working, so its data has to outlive the library's entry.
    EXPECT_FALSE(AnimationLibrary::instance().isRegistered("animation/puppet.csb"));

    LogCapture log;
    EXPECT_EQ(Armature::create("puppet"), nullptr);
    EXPECT_EQ(log.count("no armature \"puppet\""), 1u);

    ASSERT_TRUE(puppet->animation().play("wave"));
    step(15);
    // The arm moves from x 0 to 30 in 30 frames, so 15 frames bring it to 15.
    EXPECT_NEAR(puppet->bone("arm")->position().x, 15, 1e-3);
}

TEST_F(AnimationLibraryTest, RegistrationLoadsTheAtlasesTheFileNames) {
    // A 32 x 16 picture with one frame in its right half.
    m_directory.write("anim/lamp.atlas.json", R"({ "image": "anim/lamp.png",
        "frames": { "lamp_glow.png": { "rect": [16, 0, 16, 16] } } })");
    // Four bytes per pixel make 32 * 16 * 4 = 2048 bytes.
    Image picture(32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 255));
    ASSERT_TRUE(picture.savePng(m_directory.path() / "anim/lamp.png"));
    m_directory.write("anim/lamp.csb", R"({
        "version": 1, "atlases": ["anim/lamp.atlas.json"],
        "armatures": [ { "name": "lamp",
                         "bones": [ { "name": "glow", "displays": ["lamp_glow.png"] } ] } ] })");

    // Makes sure the atlas is not there yet, so that finding it below proves the registration
    // loaded it.
    ASSERT_FALSE(SpriteFrameCache::instance().hasAtlas("anim/lamp.atlas.json"));
    ASSERT_TRUE(AnimationLibrary::instance().registerFile("anim/lamp.csb"));
    EXPECT_TRUE(SpriteFrameCache::instance().hasAtlas("anim/lamp.atlas.json"));

    Armature* lamp = Armature::create("lamp");
    ASSERT_NE(lamp, nullptr);
    // The file gives "glow" no display index, so it shows its first display. The cast yields null
    // if that is not a sprite, and the next check catches it.
    auto* glow = dynamic_cast<Sprite*>(lamp->bone("glow")->shownDisplay());
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->spriteFrame(), nullptr);
    EXPECT_EQ(glow->spriteFrame()->imagePath(), "anim/lamp.png");
    EXPECT_EQ(glow->spriteFrame()->sourceRect(), (Rect{16, 0, 16, 16}));
}

TEST_F(AnimationLibraryTest, AnUnknownArmatureIsNullAndLogged) {
    LogCapture log;
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    EXPECT_EQ(log.count("no armature \"ghost\""), 1u);
}

} // namespace
} // namespace engine
