#pragma once

#include "engine/animation/AnimationLibrary.h"
#include "engine/platform/Clock.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Text.h"
#include "tests/map/MapFixture.h"

#include <string>

// The map with the host's video and app wall answering: a video is loaded and the app
// wall holds seven apps. The wall clock runs with game time, as on a device.
class RewardsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        driver->setClockFollowsTime(true);
        // Registered by the loading scene in the game: the coin shower.
        engine::AnimationLibrary::instance().registerFile("animal/jinbidiaoluo/jinbidiaoluo.csb");
        recordHost(AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z", true);
        recordHost(AdvUtil::kAdvertisementClass, "_showRewardAdv", "()V");
        recordHost(AdvUtil::kAppWallClass, "getNum", "()I", 7);
        recordHost(AdvUtil::kAppWallClass, "IntentActivity", "()V");
    }

    static int now() { return static_cast<int>(engine::Clock::epochSeconds()); }

    [[nodiscard]] static engine::Node* under(const engine::Node* root, const char* path) {
        return root == nullptr ? nullptr : engine::HeadlessDriver::findBelow(*root, path);
    }
    [[nodiscard]] static bool shown(const engine::Node* node) {
        return node != nullptr && node->isVisible();
    }
    [[nodiscard]] static std::string textOf(const engine::Node* node) {
        if (auto* text = dynamic_cast<const engine::Text*>(node)) {
            return text->text();
        }
        if (auto* atlas = dynamic_cast<const engine::TextAtlas*>(node)) {
            return atlas->text();
        }
        return "<none>";
    }
    [[nodiscard]] engine::Node* head(const char* path) const {
        return under(under(map->layout(), "head"), path);
    }
    [[nodiscard]] engine::Node* runningChild(const char* name) const {
        engine::Scene* running = driver->director().runningScene();
        return running == nullptr ? nullptr : running->childByName(name);
    }
};
