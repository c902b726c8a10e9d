#pragma once

#include "dialogs/FailDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/GameScene.h"
#include "map/SectionScene.h"
#include "progress/Coin.h"
#include "startup/GameParts.h"
#include "tests/app/ShellFixture.h"

#include <string>

// The result dialogs over the real card-play scene of their level, on the headless driver
// with the shipped content and a fresh settings store; the advertisement host is recorded.
class ResultTest : public ShellTest {
protected:
    static constexpr std::int64_t kClock = 1766491200000; // 2025-12-23 12:00 UTC

    void SetUp() override {
        ShellTest::SetUp();
        registerGameParts();
        engine::Clock::setOverrideMillis(kClock);
        // The reader is a shared instance, so layouts cached by an earlier test would otherwise
        // carry over into this one.
        engine::LayoutReader::instance().clearCache();
        // Registered by the loading scene in the game.
        engine::AnimationLibrary::instance().registerFile("animal/jinbidiaoluo/jinbidiaoluo.csb");
        recordHost(AdvUtil::kAdvertisementClass, "_showEnterfullAdv", "(Ljava/lang/String;)V");
        for (const char* method : {"_loadRewardedVideoAd", "_showExitAdv"}) {
            recordHost(AdvUtil::kAdvertisementClass, method, "()V");
        }
        recordHost(AdvUtil::kActivityClass, "_updateBanner", "()V");
        recordHost(AdvUtil::kAppWallClass, "cclog", "(Ljava/lang/String;)V");
    }

    // Runs the card-play scene of the level as the first scene.
    void playLevel(int level) {
        engine::Scene* scene = GameScene::scene(level);
        ASSERT_NE(scene, nullptr);
        driver->director().runFirstScene(scene);
        driver->step();
        // Recording starts after the scene is up, so the tests can expect exactly one entry, the
        // dialog's own "finishLevel" or "failLevel".
        MobClickCpp::startRecording();
    }

    WinDialog* win(int level, int score, int stars, int collected, float delay = 0) {
        playLevel(level);
        WinDialog* dialog = WinDialog::create(level, score, stars, collected, delay);
        // ASSERT_ macros work only in functions that return void, so a failed creation is reported
        // here and the null goes back to the caller, who asserts on it.
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        return dialog;
    }

    FailDialog* fail(int level, int collected, int delay = 1) {
        playLevel(level);
        FailDialog* dialog = FailDialog::create(level, collected, delay);
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        return dialog;
    }

    // Overwrites both stored amounts whatever they were, so a loop can call it for each case
    // without emptying the wallet first.
    static void setWallet(int tickets, int gold) {
        engine::Settings::instance().setInt("save_ticket", tickets);
        engine::Settings::instance().setInt("Coin_Save", gold);
    }

    // Asks for the instance on each call. A test that destroys and recreates the store would be
    // left with a dangling reference if it kept one.
    [[nodiscard]] static UserLevelData& levels() { return *UserLevelData::getInstance(); }

    // The path may step through nested nodes, as in "btn_retry/free".
    [[nodiscard]] static engine::Node* part(const BaseDialog* dialog, const char* path) {
        return dialog == nullptr ? nullptr : engine::HeadlessDriver::findBelow(*dialog, path);
    }
    [[nodiscard]] static std::string textOf(const BaseDialog* dialog, const char* path) {
        auto* label = dynamic_cast<engine::TextAtlas*>(part(dialog, path));
        return label == nullptr ? "<none>" : label->text();
    }
    [[nodiscard]] static std::string frameOf(const BaseDialog* dialog, const char* path) {
        auto* picture = dynamic_cast<engine::ImageView*>(part(dialog, path));
        return picture == nullptr ? "<none>" : picture->picture().name();
    }
    [[nodiscard]] static bool visible(const BaseDialog* dialog, const char* path) {
        engine::Node* node = part(dialog, path);
        return node != nullptr && node->isVisible();
    }

    void tap(const BaseDialog* dialog, const char* path) {
        engine::Node* node = part(dialog, path);
        ASSERT_NE(node, nullptr) << path;
        driver->tapNode(*node);
        // The extra step lets the tap take effect, so callers can check the outcome on their next
        // line.
        driver->step();
    }

    [[nodiscard]] bool runningSceneHas(const char* layer) const {
        engine::Scene* scene = driver->runningScene();
        return scene != nullptr && scene->childByName(layer) != nullptr;
    }
    [[nodiscard]] bool toastShown(const BaseDialog* dialog) const {
        return dialog->panel()->childByName("toastLayer") != nullptr;
    }

    // Looks at the effects still sounding now, whereas plays() counts plays and so cannot tell
    // whether a sound was stopped.
    [[nodiscard]] bool winSoundPlaying() const {
        for (const auto& effect : audio->playingEffects()) {
            if (effect.path == "sound/gamewin.mp3") {
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] std::size_t plays(const char* sound) const { return audio->effectPlays(sound); }
};
