// velloran_animation_sheet: draws every movement of one armature at evenly spaced moments,
// one row per movement, through the engine's own off-screen renderer. For looking at the
// animations; not part of the build's content.
//
//   velloran_animation_sheet OUT.png FILE ARMATURE [COLUMNS] [CELL]

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <cstdio>
#include <string>

// Exits with 2 for too few arguments and with 1 when the file, the armature or the screenshot
// fails.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png FILE ARMATURE [COLUMNS] [CELL]\n", argv[0]);
        return 2;
    }
    const std::string armatureName = argv[3];
    const int columns = argc > 4 ? std::stoi(argv[4]) : 6;
    const float cell = argc > 5 ? std::stof(argv[5]) : 240;
    if (!engine::AnimationLibrary::instance().registerFile(argv[2])) {
        return 1;
    }
    const auto data = engine::AnimationLibrary::instance().armature(armatureName);
    if (!data) {
        std::fprintf(stderr, "no armature %s in %s\n", armatureName.c_str(), argv[2]);
        return 1;
    }
    const int rows = static_cast<int>(data->movements.size());
    const engine::Size size{columns * cell, rows * cell};
    engine::HeadlessDriver driver(size, size);
    engine::Scene* scene = engine::Scene::create();
    // The background is optional: without it the sheet is still drawn. The two scales stretch a
    // 720 by 1280 picture over the whole sheet, and order -1 puts it behind the armatures.
    if (engine::Sprite* felt = engine::Sprite::createWithFile("section/zhenmianbeijing_1.jpg")) {
        felt->setAnchorPoint({0, 0});
        felt->setScaleX(size.width / 720);
        felt->setScaleY(size.height / 1280);
        scene->addChild(felt, -1);
    }
    for (int row = 0; row < rows; ++row) {
        const auto& movement = data->movements[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            engine::Armature* armature = engine::Armature::create(armatureName);
            // Bones are looked up by name and may be absent, so armatures without a face or suit
            // are drawn as they are. The two frame names are the ones drawCards gives to a red
            // queen and a red suit.
            if (engine::Bone* face = armature->bone("face")) {
                face->setDisplayFrame("A_2_12.png");
            }
            if (engine::Bone* suit = armature->bone("suit_1")) {
                suit->setDisplayFrame("A_type1_2.png");
            }
            // The half steps centre the armature in its cell. With three rows of 240 the height is
            // 720, so row 0 lies at y 600 and row 2 at y 120.
            armature->setPosition((column + 0.5f) * cell, size.height - (row + 0.5f) * cell);
            scene->addChild(armature);
            armature->animation().play(movement.name, 0);
            // Spreads the columns from the start to the very end of the movement: six columns over
            // 2 s show 0, 0.4, 0.8, 1.2, 1.6 and 2 s. The lower bound of 1 keeps a single column
            // from dividing by zero, and it then shows the start.
            const float seconds = movement.durationSeconds() * column / std::max(1, columns - 1);
            armature->animation().advance(seconds);
        }
    }
    driver.director().runFirstScene(scene);
    if (!engine::takeScreenshot(argv[1])) {
        return 1;
    }
    for (const auto& movement : data->movements) {
        std::printf("%s: %d frames, %.2f s%s\n", movement.name.c_str(), movement.duration,
                    movement.durationSeconds(), movement.loop ? ", loops" : "");
    }
    return 0;
}
