// Every shipped text against its box in each language, with the real fonts; and the check
// itself against a small layout with each kind of fault.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "tools/content-check/TextFitCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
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

// A log sink that drops each message it receives.
void quietLog(engine::LogLevel, std::string_view, std::string_view) {}

} // namespace

TEST(ShippedTexts, FitTheirBoxesInEveryLanguage) {
    // The Files instance is shared by the whole process, so the default paths are set here instead
    // of relying on what an earlier test left.
    engine::Files::instance().setSearchPaths(engine::Files::defaultSearchPaths());
    engine::setLogSink(&quietLog);
    TextFitCheck check({});
    const bool ok = check.run();
    engine::setLogSink(nullptr);
    engine::AutoreleasePool::instance().drain();
    EXPECT_TRUE(ok) << joined(check.errors());
    // A check that found no labels would have no errors either; this lower bound keeps it from
    // passing that way.
    EXPECT_GT(check.measured(), 250) << "every layout's labels, three languages each";
}

TEST(TextFit, ATextFitsWhenItsLinesDoAndNoWordIsBroken) {
    // The cases cover both ways to fail, too many lines for the height and a word too wide for the
    // box, each beside a text that fits. A height of 0 still has room for one line.
    const struct {
        const char* what;
        const char* text;
        float fontSize;
        engine::Size box;
        const char* problem; // part of the reason, "" when the text fits
    } cases[] = {
        {"one short line", "Collect", 36, {220, 44}, ""},
        {"two lines where two fit", "Collect these cards in a row", 24, {200, 60}, ""},
        {"a caption wrapping out of its line", "Challenge Complete!", 40, {300, 48}, "2 lines"},
        {"a word wider than its box", "Leaderboard", 40, {150, 200}, "the word \"Leaderboard\""},
        {"Chinese wraps between characters", "每天回来，奖励越来越丰厚！", 24, {160, 90}, ""},
        {"too many Chinese lines", "每天回来，奖励越来越丰厚！", 24, {160, 30}, "lines"},
        {"a box of no height takes one line", "Not enough gold!", 40, {680, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = TextFitCheck::overflow(c.text, c.fontSize, c.box);
        // Fitting texts need their own comparison: find("") succeeds on any string, so the search
        // below would accept whatever problem was reported.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// A manifest naming one layout, in a folder searched before the shipped content.
TEST(TextFit, TheCheckFindsLabelsWithoutIdsOrBoxesAndTextsThatOverflow) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velloran_textfit_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "GameUI");
    std::ofstream(dir / "manifest.json") << R"({"layouts": {"GameUI/Words.csb": {}}})";
    // Text 9 fits its box, while text 8 is too long for 300 units in all three languages. The
    // other labels lack a box, show a word without a textId, or show just a number, which is
    // allowed.
    std::ofstream(dir / "GameUI/Words.csb") << R"({"root": {"type": "Node", "children": [
        {"type": "Text", "name": "fits", "textId": 9, "text": "Connect", "fontSize": 30,
         "area": [200, 40]},
        {"type": "Text", "name": "long", "textId": 8, "text": "Connect", "fontSize": 30,
         "area": [300, 40]},
        {"type": "Text", "name": "unboxed", "textId": 9, "text": "Connect", "fontSize": 30},
        {"type": "Text", "name": "own", "text": "Hello", "fontSize": 30, "area": [200, 40]},
        {"type": "Text", "name": "count", "text": "42", "fontSize": 30, "area": [200, 40]}]}})";
    // The folder comes first, so its manifest wins over the shipped one. It holds only that and
    // one layout, so the default paths must follow for whatever else the check opens.
    std::vector<std::filesystem::path> paths{dir};
    for (const auto& path : engine::Files::defaultSearchPaths()) {
        paths.push_back(path);
    }
    engine::Files::instance().setSearchPaths(paths);
    engine::LayoutReader::instance().clearCache();
    engine::setLogSink(&quietLog);

    TextFitCheck check({});
    EXPECT_FALSE(check.run());
    engine::setLogSink(nullptr);
    const std::string errors = joined(check.errors());
    auto mentions = [&](const std::string& part) { return errors.find(part) != std::string::npos; };
    EXPECT_FALSE(mentions(" fits")) << errors;
    // The same label is reported once per language, with the column in brackets.
    for (const char* column : {"(EN)", "(CH)", "(TW)"}) {
        EXPECT_TRUE(mentions(std::string("GameUI/Words.csb long ") + column)) << errors;
    }
    EXPECT_TRUE(mentions("GameUI/Words.csb unboxed: has no box")) << errors;
    EXPECT_TRUE(mentions("GameUI/Words.csb own: shows \"Hello\", not a language text")) << errors;
    EXPECT_FALSE(mentions("count: shows")) << "numbers are no words";

    // Without a fixture the shared state is restored here. The assertions above are all non-fatal,
    // so a failed one does not skip this cleanup.
    engine::LayoutReader::instance().clearCache();
    engine::Files::instance().setSearchPaths(engine::Files::defaultSearchPaths());
    engine::AutoreleasePool::instance().drain();
    std::filesystem::remove_all(dir);
}
