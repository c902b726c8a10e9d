/*
 * Checks the table of shots a contact sheet is made from, brings one shot up in a chosen language,
 * then writes a small sheet to disk and looks at the files. Before a test the fixture quiets the
 * log, fills the native callbacks and installs a simulated host built on them. The log sink, the
 * host registry and the language override belong to the process rather than to the fixture, so
 * they are put back afterwards.
 */
#include "desktop/ContactSheet.h"

#include "DesktopTestSupport.h"
#include "desktop/Game.h"
#include "desktop/NativeCallbacks.h"
#include "desktop/SceneQuery.h"
#include "desktop/SheetShots.h"
#include "desktop/SimulatedHost.h"
#include "engine/base/Log.h"
#include "engine/platform/HostRegistry.h"
#include "engine/ui/Text.h"
#include "tests/support/PngPixels.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace desktop {
namespace {

void quietLog(engine::LogLevel, std::string_view, std::string_view) {}

class ContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink(&quietLog);
        game::addNativeCallbacks(callbacks);
        host.install(engine::HostRegistry::install());
    }
    // Runs while the host and callbacks are still alive, since the members are destroyed after it.
    // State left in place here would carry over into the next test of the process.
    void TearDown() override {
        engine::HostRegistry::install();
        engine::Device::setLanguageOverride(std::nullopt);
        engine::setLogSink(nullptr);
    }

    const SheetShot& shot(const std::string& name) {
        const auto& shots = sheetShots();
        auto found = std::find_if(shots.begin(), shots.end(),
                                  [&](const SheetShot& s) { return s.name == name; });
        EXPECT_NE(found, shots.end()) << name;
        return *found;
    }

    NativeCallbacks callbacks;
    // Declared after callbacks because it is constructed from them; members are destroyed in
    // reverse order, so the host goes first.
    SimulatedHost host{HostSettings{}, callbacks};
};

TEST_F(ContactSheetTest, EveryScreenHasOneShotUnderItsOwnName) {
    std::set<std::string> names;
    for (const SheetShot& s : sheetShots()) {
        // A set's insert reports false for a name it already holds, which is how a duplicate
        // shows.
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
        EXPECT_TRUE(static_cast<bool>(s.show)) << s.name;
    }
    for (const char* screen : {"loading", "map", "sign-in", "daily-spin", "hourly-bonus", "tasks",
                               "rank", "start", "game", "pause", "win", "fail"}) {
        // A missing screen fails here, while an extra shot in the table passes.
        EXPECT_EQ(names.count(screen), 1u) << screen;
    }
    std::vector<std::string> languages;
    for (const SheetLanguage& language : sheetLanguages()) {
        languages.push_back(language.name);
    }
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "zh_CN", "zh_TW"}));
}

// A shot brought up in traditional Chinese shows the dialog in that language, and the sheet
// writes its picture, the language's overview and the index page.
TEST_F(ContactSheetTest, AShotComesUpInItsLanguageAndItsPictureIsWritten) {
    {
        // Index 2 is zh_TW in the order the test above pins. The enclosing braces end this run
        // before writeContactSheet is given the same host.
        SheetRun run(sheetLanguages()[2], host, {720, 1280});
        std::string error;
        ASSERT_TRUE(run.bringUp(shot("start"), error)) << error;
        engine::Node* caption = findNode({"StartDialog", "caption"}, error);
        ASSERT_NE(caption, nullptr) << error;
        EXPECT_EQ(nodeText(*caption), "關卡");
    }

    testing::TemporaryDirectory folder;
    SheetOptions options;
    options.directory = folder.path();
    options.languages = {"zh_CN"};
    options.shots = {"start"};
    std::ostringstream out, err;
    EXPECT_EQ(writeContactSheet(options, host, out, err), 0) << err.str();
    int width = 0;
    int height = 0;
    const auto pixels =
        testing_support::readPng(folder.path() / "zh_CN" / "start.png", width, height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    EXPECT_FALSE(pixels.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "zh_CN.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "index.html"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "en")) << "only the language asked for";
}

} // namespace
} // namespace desktop
