// One frame of actions for a crowded screen: 10,000 nodes in the running scene, each running
// a spawn of a move, a rotation and a fade, stepped by the director at 1/60 s. The actions'
// share of a frame should stay under 2 ms on one core.

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace engine::actions;

namespace {

constexpr int kNodes = 10000;

void BM_SpawnsOnTenThousandNodes(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        scene->addChild(node);
        // Long enough that no action ends while the benchmark runs.
        node->runAction(together({moveBy(1e6f, {300, 200}), rotateBy(1e6f, 360), fadeTo(1e6f, 0)}));
    }
    driver.step();
    for (auto _ : state) {
        driver.step();
    }
    if (!(scene->children().back()->rotation() > 0)) {
        state.SkipWithError("the actions did not run");
    }
    state.counters["nodes"] = kNodes;
}

} // namespace

BENCHMARK(BM_SpawnsOnTenThousandNodes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
