#pragma once

#include "app/BaseScene.h"
#include "app/SceneFactory.h"
#include "data/swCsvMgr.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HeadlessDriver.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvTargets.h"
#include "platform/AdvUtil.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

using LoggedLine = testing_support::LogCapture::Entry;

// Every line logged since the test began or last cleared them.
inline const std::vector<LoggedLine>& loggedLines() {
    return testing_support::LogCapture::entries();
}

// A stand-in for the map's root layer: counts what the bridge asks of it.
class FakeMapLayer : public BaseScene, public AdvMapTarget {
public:
    // The constructor is protected, which leaves this as the way to make one; createAutoreleased()
    // is a friend for that reason.
    static FakeMapLayer* create() { return engine::createAutoreleased<FakeMapLayer>(); }
    bool init() override {
        if (!BaseScene::init()) {
            return false;
        }
        // The name is what childByName() and layerOf() look for, so it must match the one the
        // tests use.
        setName("SectionScene");
        return true;
    }
    void videoComplete() override { ++videoCompletes; }
    void onKeyReleasedDoing() override { ++backKeys; }
    void updataBanner(float height) override { banners.push_back(height); }

    int videoCompletes = 0;
    int backKeys = 0;
    // The heights in the order they were reported, so a test can check each value as well as their
    // number.
    std::vector<float> banners;

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    FakeMapLayer() = default;
};

// A stand-in for the card-play root layer.
class FakeGameLayer : public BaseScene, public AdvGameTarget {
public:
    static FakeGameLayer* create() { return engine::createAutoreleased<FakeGameLayer>(); }
    bool init() override {
        if (!BaseScene::init()) {
            return false;
        }
        setName("GameScene");
        return true;
    }
    void onKeyPressedDoing() override { ++backKeys; }
    void showVideoBtn() override { ++videoButtons; }
    void updateCoin(bool animated) override { coinUpdates.push_back(animated); }
    void showCoinShower() override { ++coinShowers; }

    int backKeys = 0;
    int videoButtons = 0;
    // One entry per call holding its animated flag, so both the number and the kind of updates can
    // be checked.
    std::vector<bool> coinUpdates;
    int coinShowers = 0;
    // Filled in by registerFakeLevels() after creation; it stays 0 for a layer made directly.
    int level = 0;

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    FakeGameLayer() = default;
};

// A scene holding one layer.
template <class Layer> engine::Scene* sceneWith(Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// Gives null for a null scene, for a missing child and for a child of another type. Callers cannot
// tell these apart but need only one check.
template <class Layer> Layer* layerOf(engine::Scene* scene, const char* name) {
    return scene == nullptr ? nullptr : dynamic_cast<Layer*>(scene->childByName(name));
}

// Every test starts headless on an empty settings store in its own temporary directory,
// with the recording audio back end, an empty in-process host, English as the device
// language, the shipped tables, and no scene factories.
class ShellTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        // The stores' base goes first, as the steps below build on its settings and directory.
        testing_support::StoreTest::SetUp();
        audio = &engine::SilentAudio::install();
        host = &engine::HostRegistry::install();
        engine::Device::setLanguageOverride(engine::Language::English);
        engine::Files::instance().setSearchPaths(engine::Files::defaultSearchPaths());
        // Added after the default paths are set, so the test fixtures join that list instead of
        // being dropped by it.
        engine::Files::instance().addSearchPath(VELLORAN_TEST_FIXTURES);
        MobClickCpp::startRecording();
        // Capture has to begin before the reload below, or the lines written by it would be lost.
        logs.emplace();
        // Again, so that what the stores log on loading is captured.
        reloadStores();
        startDriver({720, 1280});
    }

    void TearDown() override {
        // The order matters. The waiting scene and the factories go first, then the driver with
        // its scenes while the audio, host and stores are still there. The log capture ends after
        // the driver, so lines written while it shuts down are still caught.
        AdvUtil::pushScene(nullptr);
        SceneFactory::setMapFactory({});
        SceneFactory::setLevelFactory({});
        driver.reset();
        logs.reset();
        engine::Device::setLanguageOverride(std::nullopt);
        // Installing the host again drops the handlers, whose lambdas point to this fixture.
        engine::HostRegistry::install();
        testing_support::StoreTest::TearDown();
    }

    // May be called again in mid-test to begin anew with another screen size; whatever the old
    // driver was running is lost.
    void startDriver(engine::Size frame, engine::Size design = {720, 1280},
                     engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth) {
        AdvUtil::pushScene(nullptr);
        // Assigning alone would build the new driver while the old one still exists; the reset
        // makes sure that only one lives at a time.
        driver.reset();
        driver = std::make_unique<engine::HeadlessDriver>(frame, design, policy);
    }

    // A map factory that builds a scene with a FakeMapLayer and counts its calls.
    void registerFakeMap() {
        SceneFactory::setMapFactory([this] {
            ++mapsBuilt;
            return sceneWith(FakeMapLayer::create());
        });
    }

    void registerFakeLevels() {
        // Notes each requested level in levelsBuilt and on the layer itself, so a test can check
        // the request and the scene that came of it.
        SceneFactory::setLevelFactory([this](int level) -> engine::Scene* {
            levelsBuilt.push_back(level);
            FakeGameLayer* layer = FakeGameLayer::create();
            layer->level = level;
            return sceneWith(layer);
        });
    }

    // Records every call of a host method (and answers with `result`).
    void recordHost(const char* className, const char* method, const char* signature,
                    engine::HostValue result = {}) {
        // The method name is captured as a pointer, so it must outlive the handler, as a string
        // literal does. The result is copied.
        host->registerHandler(
            className, method, signature,
            [this, method, result](std::span<const engine::HostValue> args) {
                // The frame number comes from the driver in place at the time of the call, so
                // there must be one whenever the host method is used.
                HostCallRecord record{method, {}, driver->director().frameCount()};
                for (const engine::HostValue& arg : args) {
                    record.arguments.push_back(arg);
                }
                hostCalls.push_back(record);
                return result;
            });
    }

    // Compares the method name only; methods of the same name in two classes are counted together.
    [[nodiscard]] std::size_t hostCallCount(const std::string& method) const {
        std::size_t n = 0;
        for (const HostCallRecord& call : hostCalls) {
            n += call.method == method ? 1 : 0;
        }
        return n;
    }

    // The tag must match in full, the message only has to contain the part. Without a part every
    // line of the tag counts, since an empty string is found in any message.
    [[nodiscard]] static std::size_t logCount(std::string_view tag, std::string_view part = {}) {
        std::size_t n = 0;
        for (const LoggedLine& line : loggedLines()) {
            if (line.tag == tag && line.message.find(part) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    // One host call: its arguments are copied, and the frame tells when it came relative to other
    // calls.
    struct HostCallRecord {
        std::string method;
        std::vector<engine::HostValue> arguments;
        unsigned long long frame = 0;
    };

    std::unique_ptr<engine::HeadlessDriver> driver;
    // Optional so that capture can start and end at a chosen point of SetUp() and TearDown()
    // instead of with the fixture object.
    std::optional<testing_support::LogCapture> logs;
    // Set by SetUp() from what install() returns; neither this pointer nor the host's owns its
    // object.
    engine::SilentAudio* audio = nullptr;
    engine::HostRegistry* host = nullptr;
    std::vector<HostCallRecord> hostCalls;
    int mapsBuilt = 0;
    std::vector<int> levelsBuilt;
};
