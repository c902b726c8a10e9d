// Whole frames of a busy scene: 10,000 nodes in a running scene, each running a spawn of a
// move, a rotation and a fade that repeats, with lengths spread between 1 s and 2 s so that
// some spawns end and start again in every frame. One frame is the director's step at
// 1/60 s (actions, schedules, the autorelease pool); the second benchmark adds the walk a
// renderer makes over the tree (transforms and draw order) into a canvas that draws
// nothing. Goal: the step under 2 ms on one core.

#include "engine/actions/Actions.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace engine::actions;

namespace {

constexpr int kNodes = 10000;
constexpr int kNodesPerLayer = 100;

// Counts the drawing calls it receives and draws nothing.
class CountingCanvas : public Canvas {
public:
    void drawImage(const std::string&, const Rect&, const Rect&, const AffineTransform&, Color3,
                   unsigned char, bool, bool) override {
        ++calls;
    }
    void fillPolygon(std::span<const Vec2>, const AffineTransform&, Color4) override { ++calls; }
    void strokePolygon(std::span<const Vec2>, bool, float, const AffineTransform&,
                       Color4) override {
        ++calls;
    }
    void drawText(std::string_view, float, Vec2, const AffineTransform&, Color4) override {
        ++calls;
    }
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}

    long calls = 0;
};

// A node that draws one quad, as a sprite would.
class Quad : public Node {
public:
    static Quad* create() { return createAutoreleased<Quad>(); }
    Quad() = default;
    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const override {
        static constexpr Vec2 corners[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        canvas.fillPolygon(corners, nodeToWorld, Color4{255, 255, 255, displayedOpacity()});
    }
};

// Fills the running scene of `driver` and returns the last node made.
Node* buildScene(HeadlessDriver& driver) {
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* last = nullptr;
    Layer* layer = nullptr;
    for (int i = 0; i < kNodes; ++i) {
        if (i % kNodesPerLayer == 0) {
            layer = Layer::create();
            scene->addChild(layer);
        }
        Quad* node = Quad::create();
        node->setContentSize({20, 20});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(static_cast<float>(i % 100) * 7, static_cast<float>(i / 100) * 12);
        layer->addChild(node, i % 3);
        float seconds = 1.0f + static_cast<float>(i % 61) / 60;
        node->runAction(repeatForever(together({moveBy(seconds, {30, -20}), rotateBy(seconds, 90),
                                                fadeTo(seconds, i % 2 == 0 ? 64 : 255)})));
        last = node;
    }
    driver.step();
    return last;
}

void BM_SceneStep(benchmark::State& state) {
    HeadlessDriver driver;
    Node* last = buildScene(driver);
    float before = last->rotation();
    for (auto _ : state) {
        driver.step();
    }
    if (!(last->rotation() != before)) {
        state.SkipWithError("the actions did not run");
    }
    state.counters["nodes"] = kNodes;
}

void BM_SceneStepAndDrawWalk(benchmark::State& state) {
    HeadlessDriver driver;
    buildScene(driver);
    CountingCanvas canvas;
    for (auto _ : state) {
        driver.step();
        driver.director().drawScene(canvas);
    }
    if (canvas.calls < kNodes) {
        state.SkipWithError("the walk did not reach every node");
    }
    state.counters["nodes"] = kNodes;
}

// Building the scene, one frame, and the reset that removes every node with its actions
// and a timer each: the cost of leaving a crowded scene.
void BM_BuildAndLeave(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessDriver driver;
        buildScene(driver);
        for (Node* layer : driver.runningScene()->children()) {
            for (Node* node : layer->children()) {
                node->schedule([](float) {}, "tick", 0.5f);
            }
        }
        driver.step();
        driver.director().reset();
    }
    state.counters["nodes"] = kNodes;
}

} // namespace

BENCHMARK(BM_BuildAndLeave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneStep)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneStepAndDrawWalk)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
