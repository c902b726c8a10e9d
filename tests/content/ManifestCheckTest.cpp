// The manifest of looked-up content against the shipped layouts and levels, and the check
// itself against small broken fixtures.

#include "tools/content-check/ManifestCheck.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Puts each error on its own line for a failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// A log sink that drops what it is given, so that complaints provoked on purpose do not clutter
// the test output.
void quietLog(engine::LogLevel, std::string_view, std::string_view) {}

} // namespace

// Pictures, animations and sounds come from the generators of this build (the build's
// generated directory, the second search path), so a full build runs before this test.
TEST(ShippedContent, EverythingTheGameLooksUpExists) {
    engine::setLogSink(&quietLog);
    ManifestCheck check({"manifest.json", true});
    // The result is kept rather than asserted at once, so that the log sink is put back and the
    // pool drained first.
    const bool ok = check.run();
    engine::setLogSink(nullptr);
    engine::AutoreleasePool::instance().drain();
    EXPECT_TRUE(ok) << joined(check.errors());
}

// A temporary resource directory as the only search path, holding a manifest and layouts.
class ManifestFixture : public ::testing::Test {
protected:
    // Points the process-wide Files and LayoutReader instances at an empty directory of this
    // test's own. The old search paths must be saved before they are replaced, or TearDown() could
    // not restore them.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the running test, so the tests of this fixture do not share files.
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran_manifest_" + std::string(info->name()));
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_saved = engine::Files::instance().searchPaths();
        engine::Files::instance().setSearchPaths({m_dir});
        engine::LayoutReader::instance().clearCache();
        engine::setLogSink(&quietLog);
    }

    // Runs even after a fatal assertion in the test body, so later tests in the same process get
    // their search paths back. The cache is cleared too, so that no fixture layout lingers under a
    // name other content could use.
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::AutoreleasePool::instance().drain();
        engine::LayoutReader::instance().clearCache();
        engine::Files::instance().setSearchPaths(m_saved);
        std::filesystem::remove_all(m_dir);
    }

    // Creates the folders in the name first, as an output stream does not make them. The temporary
    // stream closes at the end of its statement, so the text is on disk before a check reads it,
    // and an existing file is replaced.
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((m_dir / name).parent_path());
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    // Writes the manifest and runs a fresh checker, so errors do not pile up from one call to the
    // next. The result of run() is left aside because the callers compare the error list itself.
    std::vector<std::string> check(const std::string& manifest) {
        write("manifest.json", manifest);
        ManifestCheck checker({"manifest.json", false});
        checker.run();
        return checker.errors();
    }

    std::filesystem::path m_dir;
    // The search paths in force before the test, put back by TearDown().
    std::vector<std::filesystem::path> m_saved;
};

// A dialog with a panel, a button holding a number label, and two tagged day cells.
constexpr const char* kDialog = R"({"root": {"type": "Node", "children": [
  {"type": "ImageView", "name": "bg", "children": [
    {"type": "Button", "name": "btn_play", "children": [
      {"type": "TextAtlas", "name": "num", "text": "5"}]},
    {"type": "Text", "name": "des", "text": "hello"},
    {"type": "Node", "name": "day1", "tag": 1, "children": [{"type": "Node", "name": "tick"}]},
    {"type": "Node", "name": "day2", "tag": 2}]}]}})";

// A sound level of two places: card 1 is fixed with tag 5 and lies under card 2, which is random
// and has the higher z.
constexpr const char* kLevel = R"({"root": {"type": "Node", "children": [
  {"type": "Node", "name": "1_2", "tag": 5, "position": [100, 100]},
  {"type": "Node", "name": "2", "tag": 0, "position": [100, 50], "z": 1}]}})";

TEST_F(ManifestFixture, TheCheckReportsEachKindOfMissingContent) {
    write("GameUI/Dialog.csb", kDialog);
    write("LevelData/Level.csb", kLevel);
    // Added to each manifest in this test. As this level is sound, the reported errors can come
    // only from the layout entry under test.
    const std::string levels = R"("levels": {"extra": ["LevelData/Level.csb"]})";

    // A manifest that the fixture meets: no errors.
    EXPECT_EQ(check(R"({"layouts": {"GameUI/Dialog.csb": {"nodes": ["bg", "bg/btn_play/num"],
        "kinds": {"bg/btn_play": "Button", "bg/btn_play/num": "TextAtlas", "bg/des": "Text"},
        "tagged": [{"parent": "bg", "tags": [1], "children": ["tick"]}]}}, )" +
                    levels + "}"),
              std::vector<std::string>{});

    // Each case breaks one thing, and the expected text is the whole error, not part of it.
    struct Case {
        const char* what;
        std::string layoutEntry;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"a node the game looks up is missing", R"({"nodes": ["bg/btn_play/cost"]})",
         "layout GameUI/Dialog.csb: no node bg/btn_play/cost"},
        {"a node is one level too high", R"({"nodes": ["bg/num"]})",
         "layout GameUI/Dialog.csb: no node bg/num"},
        {"a number label is a plain text", R"({"kinds": {"bg/des": "TextAtlas"}})",
         "layout GameUI/Dialog.csb: node bg/des is not a TextAtlas"},
        {"a panel is no button", R"({"kinds": {"bg": "Button"}})",
         "layout GameUI/Dialog.csb: node bg is not a Button"},
        {"a tagged cell is missing",
         R"({"tagged": [{"parent": "bg", "tags": [1, 2, 3], "children": []}]})",
         "layout GameUI/Dialog.csb: no child tagged 3 under bg"},
        {"a tagged cell lacks a child",
         R"({"tagged": [{"parent": "bg", "tags": [2], "children": ["tick"]}]})",
         "layout GameUI/Dialog.csb: the child tagged 2 under bg has no tick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entry is spliced in as the value for the dialog, whose file stays the same
        // throughout; only the manifest's demands change.
        const auto errors =
            check(R"({"layouts": {"GameUI/Dialog.csb": )" + c.layoutEntry + "}, " + levels + "}");
        // Compares the complete list, so an extra error fails the case as much as a missing one.
        // For tags 1, 2 and 3, only the absent 3 may be reported.
        EXPECT_EQ(errors, std::vector<std::string>{c.expected});
    }

    // An empty entry asks nothing of the layout's nodes, yet the file itself still has to exist.
    const auto missingLayout = check(R"({"layouts": {"GameUI/Gone.csb": {}}, )" + levels + "}");
    EXPECT_EQ(missingLayout,
              std::vector<std::string>{"layout GameUI/Gone.csb: missing or unreadable"});
}

TEST_F(ManifestFixture, ALevelTheDealCannotUseFailsTheCheck) {
    write("GameUI/Dialog.csb", kDialog);
    // An empty expected text marks a level that has to pass.
    struct Case {
        const char* what;
        std::string level;
        std::string expected;
    };
    // Ids 1 to 53, all with tag 0: one random place more than a deck of 52 can fill.
    std::string fiftyThree;
    for (int i = 1; i <= 53; ++i) {
        // The comma goes before each entry but the first, as JSON allows none after the last.
        fiftyThree += std::string(i > 1 ? "," : "") + R"({"type": "Node", "name": ")" +
                      std::to_string(i) + R"(", "tag": 0})";
    }
    // Both places show tag 7, which takes one card from the deck. The loop adds ids 3 to 53, which
    // makes 51 random places for the 51 cards left. Counting fixed places instead of different
    // tags would leave 50 and wrongly reject the level.
    std::string twoFixed =
        R"({"type": "Node", "name": "1", "tag": 7}, {"type": "Node", "name": "2", "tag": 7})";
    for (int i = 3; i <= 53; ++i) {
        twoFixed += R"(, {"type": "Node", "name": ")" + std::to_string(i) + R"(", "tag": 0})";
    }
    const std::vector<Case> cases{
        {"no card place", R"({"root": {"type": "Node"}})",
         "LevelData/L.csb: layout LevelData/L.csb has no card place"},
        {"a cover that is no card",
         R"({"root": {"type": "Node", "children": [{"type": "Node", "name": "1_9"}]}})",
         "LevelData/L.csb: a card is covered by 9, which is no card"},
        {"two places with one id",
         R"({"root": {"type": "Node", "children": [{"type": "Node", "name": "1"},
             {"type": "Node", "name": "1"}]}})",
         "LevelData/L.csb: card place named \"1\" has no id of its own"},
        {"53 random places", R"({"root": {"type": "Node", "children": [)" + fiftyThree + "]}}",
         "LevelData/L.csb: 53 random places but only 52 cards left in the deck"},
        {"one fixed card twice leaves 51 for 51 random places: sound",
         R"({"root": {"type": "Node", "children": [)" + twoFixed + "]}}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("LevelData/L.csb", c.level);
        // Each case writes a new text under the same file name, so a cached layout from the case
        // before must not be used.
        engine::LayoutReader::instance().clearCache();
        const auto errors = check(R"({"layouts": {"GameUI/Dialog.csb": {}},
            "levels": {"extra": ["LevelData/L.csb"]}})");
        // A sound level needs an empty list; wrapping the empty text would demand one blank error
        // instead.
        EXPECT_EQ(errors, c.expected.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.expected});
    }
}
