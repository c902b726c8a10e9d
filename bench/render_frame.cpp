// One frame of the software renderer at a phone's window size (540 x 960 pixels for a
// 720 x 1280 design): a full-screen background, 150 card-sized sprites, some turned and
// faded, and a few lines of text. A frame must stay well under 16.7 ms for 60 frames a
// second in the window.

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageCache.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A card face: white with a rounded, anti-aliased corner fade and a coloured band.
std::filesystem::path writeCardPicture(const std::filesystem::path& dir) {
    const int w = 100;
    const int h = 140;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // dx and dy say how far a pixel reaches into the 8-pixel border: x from 8 to 91 gives
            // 0, while x = 0 and x = 99 both give 8.
            const float dx = std::max({0.0f, 8.0f - float(x), float(x) - float(w - 9)});
            const float dy = std::max({0.0f, 8.0f - float(y), float(y) - float(h - 9)});
            // The edge stays opaque along its straight parts, where the distance is at most 8 and
            // 9 - 8 = 1. Towards a corner both parts count: (2, 2) has distance 8.49 and alpha
            // 131, and (0, 0) has 11.31, which clamps to 0.
            const float corner = std::clamp(9.0f - std::hypot(dx, dy), 0.0f, 1.0f);
            const bool band = y > 20 && y < 40;
            rgba.insert(rgba.end(),
                        {std::uint8_t(band ? 200 : 250), std::uint8_t(band ? 40 : 250),
                         std::uint8_t(band ? 40 : 245), std::uint8_t(std::lround(corner * 255))});
        }
    }
    std::filesystem::path file = dir / "card.png";
    (void)Image(w, h, std::move(rgba)).savePng(file);
    return file;
}

std::filesystem::path writeBackground(const std::filesystem::path& dir) {
    const int w = 720;
    const int h = 1280;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The gradient stays within a byte: red runs from 20 to 99 and green from 90 to 149.
            // Alpha 255 makes the whole background opaque.
            rgba.insert(rgba.end(), {std::uint8_t(20 + y / 16), std::uint8_t(90 + x / 12),
                                     std::uint8_t(60), 255});
        }
    }
    std::filesystem::path file = dir / "table.png";
    (void)Image(w, h, std::move(rgba)).savePng(file);
    return file;
}

Scene* buildScene(const std::filesystem::path& dir) {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithFile(writeBackground(dir).string());
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);

    const std::string card = writeCardPicture(dir).string();
    // The fixed seed repeats the same layout from run to run, so that timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(60, 660);
    std::uniform_real_distribution<float> y(200, 1100);
    std::uniform_real_distribution<float> turn(-25, 25);
    for (int i = 0; i < 150; ++i) {
        Sprite* sprite = Sprite::createWithFile(card);
        sprite->setPosition(x(random), y(random));
        // Of the 150 cards, 50 are turned and 15 are faded; the five multiples of 30 are both, so
        // the two slower cases also meet in one sprite.
        if (i % 3 == 0) {
            sprite->setRotation(turn(random));
        }
        if (i % 10 == 0) {
            sprite->setOpacity(160);
        }
        // The z-order i stacks the cards in creation order, above the background at -1 and below
        // the texts at 200.
        scene->addChild(sprite, i);
    }
    for (int line = 0; line < 6; ++line) {
        Text* text = Text::create("Level " + std::to_string(line + 1) + "  Score 12345", 36);
        text->setPosition(360, 1200 - line * 40);
        scene->addChild(text, 200);
    }
    return scene;
}

void BM_RenderFrame540x960(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velloran-bench";
    std::filesystem::create_directories(dir);
    Director& director = Director::instance();
    // The director is shared by the whole process, so its state is cleared before the sizes and
    // the scene are set.
    director.reset();
    director.setFrameSize({540, 960});
    director.setDesignResolution({720, 1280}, ResolutionPolicy::FixedWidth);
    director.runFirstScene(buildScene(dir));
    director.stepFrame(0);

    RasterCanvas canvas(540, 960);
    renderRunningScene(canvas); // decode the pictures before timing
    for (auto _ : state) {
        renderRunningScene(canvas);
        // Nothing reads the picture, so these two calls keep the compiler from treating the
        // drawing as dead work.
        benchmark::DoNotOptimize(canvas.framebuffer().data());
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = double(canvas.drawCount());
    director.reset();
    // The cache outlives this function, so its pictures are dropped along with the files they were
    // loaded from.
    ImageCache::instance().clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderFrame540x960)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
