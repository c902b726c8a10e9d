/*
 * Shared ground for the animation tests: a running scene that moves forward when a test steps it,
 * with the puppet fixture registered. Stepping raises a global frame number before it drives the
 * director, and the recording handler stores that number with each event, so tests can check the
 * exact frame in which an event came. The library, the frame cache and the file search paths are
 * global, so setting up begins by clearing the first two and setting the third.
 */
#pragma once

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/support/LogCapture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::testing_animation {

using testing_support::LogCapture;

// A directory of its own under the system's temporary directory, removed afterwards.
class TemporaryDirectory {
public:
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for several directories within one process.
    TemporaryDirectory() {
        static std::atomic<int> counter{0};
        m_path =
            std::filesystem::temp_directory_path() /
            ("velloran-animation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryDirectory() {
        // With an error code the call reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    void write(const std::string& name, const std::string& text) const {
        // The name may contain folders, such as "anim/lamp.csb", and opening a stream does not
        // create them.
        std::filesystem::create_directories((m_path / name).parent_path());
        // Replaces earlier contents. The unnamed stream closes at the end of the statement, so the
        // file is complete when this returns.
        std::ofstream(m_path / name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path m_path;
};

// Frames stepped by AnimationTest::step since the test began; the frame being stepped
// while a handler runs.
inline unsigned long long g_frame = 0;

// A running scene on the director's virtual clock, the fixture animation file registered
// and its sprite frames in the cache.
class AnimationTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        m_driver = std::make_unique<HeadlessDriver>();
        AnimationLibrary::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        g_frame = 0;
        Files::instance().setSearchPaths({std::filesystem::path(VELLORAN_TEST_FIXTURES)});
        const char* frames[] = {"puppet_body.png", "puppet_arm.png", "puppet_hand.png",
                                "puppet_hat.png", "card_face.png"};
        // The frames lie side by side in the picture, 16 wide, at x 0, 16, 32, 48 and 64.
        float x = 0;
        for (const char* name : frames) {
            SpriteFrameCache::instance().addFrame(
                name, SpriteFrame::create("animation/puppet.png", Rect{x, 0, 16, 8}, false,
                                          Size{16, 8}, Vec2{}));
            x += 16;
        }
        // A fatal failure in SetUp keeps the test body from running, so tests can count on the
        // puppet being registered.
        ASSERT_TRUE(AnimationLibrary::instance().registerFile("animation/puppet.csb"));
        m_scene = Scene::create();
        Director::instance().runFirstScene(m_scene);
    }

    void TearDown() override {
        // The driver goes first, so the library and the cache are emptied once nothing can be
        // stepped any more.
        m_driver.reset();
        AnimationLibrary::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
    }

    // A puppet added to the running scene (owned by it).
    Armature* addPuppet(const char* name = "puppet") {
        Armature* armature = Armature::create(name);
        // ASSERT cannot be used in a function that returns a value. This records the failure and
        // returns null, so callers check the result themselves.
        EXPECT_NE(armature, nullptr);
        if (armature != nullptr) {
            m_scene->addChild(armature);
        }
        return armature;
    }

    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the step, so a handler that runs during the first step after a reset
            // sees 1.
            ++g_frame;
            m_driver->step(dt);
        }
    }

    std::unique_ptr<HeadlessDriver> m_driver;
    Scene* m_scene = nullptr; // owned by the director
};

// Every movement event, with the director's frame it arrived in.
struct RecordedEvent {
    MovementEventType type;
    std::string movement;
    unsigned long long frame;
};

// The handler keeps a reference to the vector, which therefore has to live as long as the armature
// can still send events.
inline MovementEventHandler recordInto(std::vector<RecordedEvent>& events) {
    return [&events](Armature*, MovementEventType type, const std::string& movement) {
        events.push_back({type, movement, g_frame});
    };
}

inline std::size_t countOf(const std::vector<RecordedEvent>& events, MovementEventType type) {
    std::size_t n = 0;
    for (const RecordedEvent& event : events) {
        n += event.type == type ? 1 : 0;
    }
    return n;
}

} // namespace engine::testing_animation
