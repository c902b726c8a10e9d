#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "map/SectionScene.h"
#include "tests/app/ShellFixture.h"

#include <string>

// Runs the real map on the headless driver with the shipped tables and layout, a fresh
// settings store and a fixed clock. Progress is written before the map is built, through
// the progress store, as play would leave it.
class MapTest : public ShellTest {
protected:
    static constexpr std::int64_t kClock = 1766491200000; // 2025-12-23 12:00 UTC

    void SetUp() override {
        ShellTest::SetUp();
        engine::Clock::setOverrideMillis(kClock);
        engine::LayoutReader::instance().clearCache();
        // Today's sign-in and wheel are done, so a map opens neither by itself.
        UserData::getInstance()->setSignReward(false);
        UserData::getInstance()->setFirstLoginToday(false);
        for (const char* method : {"_loadRewardedVideoAd", "_showExitAdv"}) {
            recordHost(AdvUtil::kAdvertisementClass, method, "()V");
        }
        recordHost(AdvUtil::kActivityClass, "_updateBanner", "()V");
        recordHost(AdvUtil::kAppWallClass, "cclog", "(Ljava/lang/String;)V");
    }

    // Builds a map and runs it as the first scene (its entry finishes at once).
    SectionScene* showMap() {
        engine::Scene* scene = SectionScene::scene();
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) {
            return nullptr;
        }
        driver->director().runFirstScene(scene);
        driver->step();
        map = dynamic_cast<SectionScene*>(scene->childByName("SectionScene"));
        return map;
    }

    static UserLevelData& levels() { return *UserLevelData::getInstance(); }

    // Unlocks chapters 1 to n.
    static void unlockChapters(int n) {
        for (int chapter = 1; chapter <= n; ++chapter) {
            levels().setUnlockChapter(chapter, true);
        }
    }

    // Wins levels first to last in turn with the given stars.
    static void winLevels(int first, int last, int stars) {
        for (int level = first; level <= last; ++level) {
            levels().recordWin(level, 1000 + level, stars);
        }
    }

    [[nodiscard]] static const swCsvsection& sections() {
        return *swCsvMgr::CreateInstance()->GetCsvsection();
    }
    [[nodiscard]] static const swCsvchapter& chapters() {
        return *swCsvMgr::CreateInstance()->GetCsvchapter();
    }

    // Scrolls so that the cell of the chapter lies in view from its bottom.
    void scrollToChapter(int chapter) const {
        engine::TableView* table = map->table();
        table->setContentOffset({0, -table->cellPosition(chapter - 1).y});
    }

    // The chapter picture of a live cell, or nullptr.
    [[nodiscard]] engine::ImageView* pictureOf(int chapter) const {
        engine::TableViewCell* cell = map->table()->cellAtIndex(chapter - 1);
        return cell == nullptr ? nullptr : dynamic_cast<engine::ImageView*>(cell->childByTag(1));
    }

    [[nodiscard]] static engine::Node* part(const engine::Node* button, const char* name) {
        return button == nullptr ? nullptr : button->childByName(name);
    }
    [[nodiscard]] static std::string frameOf(const engine::Node* node) {
        auto* picture = dynamic_cast<const engine::ImageView*>(node);
        return picture == nullptr ? "" : picture->picture().name();
    }
    [[nodiscard]] static std::string labelOf(const engine::Node* button) {
        auto* label = dynamic_cast<const engine::TextAtlas*>(part(button, "level_text"));
        return label == nullptr ? "" : label->text();
    }

    // A tap in the middle of a node, then one frame.
    void tap(const engine::Node& node) {
        driver->tapNode(node);
        driver->step();
    }

    [[nodiscard]] std::size_t effectPlays(const char* path) const {
        return audio->effectPlays(path);
    }

    SectionScene* map = nullptr;
};
