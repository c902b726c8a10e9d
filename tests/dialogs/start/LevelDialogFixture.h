#pragma once

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/GameScene.h"
#include "map/SectionScene.h"
#include "platform/HostCallbacks.h"
#include "progress/Coin.h"
#include "startup/GameParts.h"
#include "tests/map/MapFixture.h"

#include <string>

// Runs the real map and the real card-play scene with the shipped content: both register
// as the shell's factories, so Play, Replay and Leave build real scenes, and the host
// answers every advertisement request when the test says so.
class LevelDialogTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        recordHost(AdvUtil::kAdvertisementClass, "_showEnterfullAdv", "(Ljava/lang/String;)V");
        recordHost(AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z",
                   engine::HostValue(false));
        registerGameParts();
    }

    static void setWallet(int tickets, int gold) {
        UserData* user = UserData::getInstance();
        user->useTicket(static_cast<std::uint32_t>(user->getTicket()));
        user->addTicket(static_cast<std::uint32_t>(tickets));
        ASSERT_TRUE(Coin::useGold(static_cast<std::uint32_t>(Coin::getGold())));
        Coin::addGold(static_cast<std::uint32_t>(gold));
    }

    // The host reports the advertisement closed; the pending scene takes over.
    void finishAdvertisement() {
        driver->stepFrames(2);
        onEnterAdvShowCompelete("");
        driver->stepFrames(3);
    }

    template <class Layer> [[nodiscard]] Layer* runningLayer(const char* name) const {
        return dynamic_cast<Layer*>(driver->runningScene()->childByName(name));
    }

    [[nodiscard]] static engine::Node* below(const engine::Node* root, const char* name) {
        return root == nullptr ? nullptr : root->findDescendant(name);
    }
    [[nodiscard]] static std::string textOf(const engine::Node* node) {
        if (auto* atlas = dynamic_cast<const engine::TextAtlas*>(node)) {
            return atlas->text();
        }
        if (auto* text = dynamic_cast<const engine::Text*>(node)) {
            return text->text();
        }
        return "";
    }
    // The toast's text on a dialog's panel, or "" when none is shown.
    [[nodiscard]] static std::string toastOn(const engine::Node* panel) {
        const engine::Node* toast = panel == nullptr ? nullptr : panel->childByName("toastLayer");
        if (toast == nullptr) {
            return "";
        }
        for (const engine::Node* child : toast->children()) {
            if (!textOf(child).empty()) {
                return textOf(child);
            }
        }
        return "";
    }
};
