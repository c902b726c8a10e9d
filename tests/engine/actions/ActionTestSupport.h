#pragma once

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine::testing_actions {

using testing_support::LogCapture;

// A running scene with one node in it, on the director's virtual clock. Frames are
// counted by the fixture so call-backs can record the frame they ran in.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        driver.director().runFirstScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    // One frame of dt seconds.
    void frame(float dt) {
        ++frames;
        clock += dt;
        driver.step(dt);
    }
    void framesOf(std::initializer_list<float> dts) {
        for (float dt : dts) {
            frame(dt);
        }
    }

    HeadlessDriver driver;
    Scene* scene = nullptr; // owned by the director
    Node* node = nullptr;   // owned by the scene
    int frames = 0;
    double clock = 0;
};

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace engine::testing_actions
