// Pictures of layout files as the game would show them, for looking at content without
// playing to it: velloran_layout_shot [--language EN|CH|TW] OUT_DIR LAYOUT...
// (e.g. GameUI/SectionScene.csb). Each layout is built into its own scene at the 720 x 1280
// design size, with its texts and pictures in the language-table column given (English by
// default), given a second of game time for its animations, and written as
// OUT_DIR/<file name>.png.

#include "app/PlayerLanguage.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Localization.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    int first = 1;
    LanguageColumn column = LanguageColumn::English;
    if (argc > 2 && std::string(argv[1]) == "--language") {
        const std::string name = argv[2];
        if (name == "CH") {
            column = LanguageColumn::Simplified;
        } else if (name == "TW") {
            column = LanguageColumn::Traditional;
        } else if (name != "EN") {
            std::fprintf(stderr, "%s: --language is EN, CH or TW\n", argv[0]);
            return 2;
        }
        first = 3;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--language EN|CH|TW] OUT_DIR LAYOUT...\n", argv[0]);
        return 2;
    }
    engine::Localization::setTextLookup([column](int id) { return languageText(id, column); });
    engine::Localization::setVariantChooser([column] {
        return column == LanguageColumn::English ? std::string() : std::string(columnName(column));
    });
    const std::filesystem::path outDir = argv[first];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);

    int failures = 0;
    for (int i = first + 1; i < argc; ++i) {
        const std::string layout = argv[i];
        engine::HeadlessDriver driver;
        engine::Node* root = engine::LayoutReader::instance().build(layout);
        if (root == nullptr) {
            ++failures;
            continue;
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(root);
        driver.director().runFirstScene(scene);
        driver.advance(1.0f);
        const std::filesystem::path file =
            outDir / (std::filesystem::path(layout).stem().string() + ".png");
        if (!engine::takeScreenshot(file)) {
            ++failures;
            continue;
        }
        std::printf("%s\n", file.c_str());
    }
    return failures == 0 ? 0 : 1;
}
