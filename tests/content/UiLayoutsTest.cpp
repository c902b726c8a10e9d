// The shipped interface layouts: each builds without a complaint from the layout reader, fits
// the 720 x 1280 design screen, and is what tools/ui-layouts/generate.py writes.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A log sink is a plain function with nowhere to keep state, so the captured lines live in this
// static, shared by captureReader() and the test.
std::vector<std::string>& readerLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Keeps messages tagged by the layout reader and ignores the rest of the log. The text is copied
// into a string, as the view need not stay valid after the call.
void captureReader(engine::LogLevel, std::string_view tag, std::string_view message) {
    if (tag == "LayoutReader") {
        readerLines().emplace_back(message);
    }
}

// Lists the folder instead of a fixed set of names, in no particular order. The names are
// relative, such as "GameUI/X.csb", which serves the layout reader, the asset directory and the
// generator's output alike.
std::vector<std::string> shippedLayouts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(VELLORAN_ASSET_DIR) / "GameUI")) {
        if (entry.path().extension() == ".csb") {
            names.push_back("GameUI/" + entry.path().filename().string());
        }
    }
    return names;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which differs
// from any layout with content.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ShippedLayouts, BuildWithoutComplaintAndFitTheDesignScreen) {
    const std::vector<std::string> layouts = shippedLayouts();
    // Adding or removing a layout means changing this number; it also catches an asset folder that
    // is incomplete.
    ASSERT_EQ(layouts.size(), 20U);
    // Makes the reader load each layout while the sink is listening, not reuse one built by an
    // earlier test.
    engine::LayoutReader::instance().clearCache();
    engine::setLogSink(&captureReader);
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        // Starts empty for each layout, so that a complaint is reported under the layout that
        // caused it.
        readerLines().clear();
        engine::Ref<engine::Node> root(engine::LayoutReader::instance().build(layout));
        ASSERT_TRUE(root);
        EXPECT_EQ(readerLines(), std::vector<std::string>{});
        // Scenes and dialogs centre their "bg" in the window: it must fit in 720 x 1280.
        if (engine::Node* bg = root->childByName("bg")) {
            // Only layouts with a "bg" directly under the root are measured; others pass without a
            // size check.
            EXPECT_LE(bg->contentSize().width, 720);
            EXPECT_LE(bg->contentSize().height, 1280);
        }
    }
    engine::setLogSink(nullptr);
    engine::AutoreleasePool::instance().drain();
}

TEST(ShippedLayouts, AreWhatTheGeneratorWrites) {
    // The shell returns a non-zero status when it cannot find python3, and the test is then
    // skipped, not failed.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // Climbs two levels from the fixtures directory, as from root/tests/fixtures to root.
    const std::filesystem::path source =
        std::filesystem::path(VELLORAN_TEST_FIXTURES).parent_path().parent_path();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("velloran_ui_layouts_regenerated-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command =
        "python3 " + (source / "tools/ui-layouts/generate.py").string() + " --out " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const std::string& layout : shippedLayouts()) {
        SCOPED_TRACE(layout);
        // A truth check, so a difference does not print both files in full.
        EXPECT_TRUE(readFile(out / layout) ==
                    readFile(std::filesystem::path(VELLORAN_ASSET_DIR) / layout))
            << "run tools/ui-layouts/generate.py to bring the shipped layout up to date";
    }
    std::filesystem::remove_all(out);
}
