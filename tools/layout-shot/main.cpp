// Pictures of layout files as the game would show them, for looking at content without
// playing to it: velloran_layout_shot OUT_DIR LAYOUT... (e.g. GameUI/SectionScene.csb).
// Each layout is built into its own scene at the 720 x 1280 design size, given a second of
// game time for its animations, and written as OUT_DIR/<file name>.png.

#include "engine/layout/LayoutReader.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR LAYOUT...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);

    int failures = 0;
    for (int i = 2; i < argc; ++i) {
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
