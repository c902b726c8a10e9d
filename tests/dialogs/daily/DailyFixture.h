#pragma once

#include "dialogs/DailyDialog.h"
#include "dialogs/SignInDialog.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "progress/Coin.h"
#include "progress/EveryDay.h"
#include "progress/UserData.h"
#include "tests/map/MapFixture.h"

#include <string>

// The sign-in and the wheel over the real map, on the headless driver with the shipped
// tables and layouts, a fresh settings store and the clock fixed at 2025-12-23 12:00 UTC.
class DailyTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Registered by the loading scene in the game.
        engine::AnimationLibrary::instance().registerFile("animal/jinbidiaoluo/jinbidiaoluo.csb");
    }

    // A start of the app: what the loading scene does before the run's first map.
    static void startApp() { UserData::getInstance()->init(); }

    // The start of the app on a day that follows a visit with day number `yesterday`
    // (7 wraps the cycle round to 1): what the loading scene does on the first start of a day.
    static void startDayAfter(int yesterday) {
        startApp();
        const std::tm now = EveryDay::getCurTime();
        EveryDay::saveCurTime(now.tm_year, now.tm_mon, now.tm_mday - 1, yesterday);
        if (EveryDay::getLoginDay() > 0) {
            UserData::getInstance()->setFirstLoginToday(true);
        }
    }

    // A later start of the app on the next calendar day.
    static void startNextDay() {
        startApp();
        engine::Clock::advanceOverride(86400LL * 1000);
        if (EveryDay::getLoginDay() > 0) {
            UserData::getInstance()->setFirstLoginToday(true);
        }
    }

    template <class D> [[nodiscard]] D* dialogOnMap(const char* name) const {
        return map == nullptr ? nullptr : dynamic_cast<D*>(map->childByName(name));
    }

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

    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        driver->tapNode(*node);
        driver->step();
    }

    // The player's holdings a reward can change.
    struct Holdings {
        int gold, wild, tickets, reduceUntil;
        bool operator==(const Holdings&) const = default;
    };
    static Holdings holdings() {
        UserData* user = UserData::getInstance();
        return {Coin::getGold(), user->getWildPoker(), user->getTicket(), user->getReduceTime()};
    }
    // Holdings after a reward of that kind (1 gold, 2 wild, 3 tickets, 4 bonus days).
    static Holdings plus(Holdings h, int kind, int amount) {
        const int now = static_cast<int>(engine::Clock::epochSeconds());
        switch (kind) {
        case 1:
            h.gold += amount;
            break;
        case 2:
            h.wild += amount;
            break;
        case 3:
            h.tickets += amount;
            break;
        case 4:
            h.reduceUntil = now + amount * 86400;
            break;
        default:
            break;
        }
        return h;
    }
};
