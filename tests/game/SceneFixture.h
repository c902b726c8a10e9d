#pragma once

#include "GameFixture.h"
#include "engine/animation/Armature.h"
#include "engine/audio/SilentAudio.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "kits/MobClickCpp.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

// One place of a level layout written by a test.
struct TestPlace {
    std::string name; // id and covers, "3_7_9"
    int tag = 0;      // 1 to 52 fixes the card
    engine::Vec2 position;
    int z = 0;
    float rotation = 0;
};

// Runs the real card-play scene on the headless driver, with the shipped content, a fixed
// clock (so the deal replays exactly) and, for cases that need their own cards, level
// layouts written into a search path ahead of the shipped ones.
class SceneTest : public StoreTest {
protected:
    static constexpr std::int64_t kClock = 1766491200000; // 2025-12-23 12:00 UTC

    void SetUp() override {
        StoreTest::SetUp();
        m_audio = &engine::SilentAudio::install();
        m_driver = std::make_unique<engine::HeadlessDriver>();
        engine::Clock::setOverrideMillis(kClock);
        m_searchPaths = engine::Files::instance().searchPaths();
        std::vector<std::filesystem::path> paths = m_searchPaths;
        paths.insert(paths.begin(), m_dir / "content");
        engine::Files::instance().setSearchPaths(paths);
        engine::LayoutReader::instance().clearCache();
        MobClickCpp::startRecording();
    }

    void TearDown() override {
        m_driver.reset();
        engine::Files::instance().setSearchPaths(m_searchPaths);
        engine::LayoutReader::instance().clearCache();
        StoreTest::TearDown();
    }

    // Writes the layout file that the section table names for `section`.
    void writeLevel(int section, const std::vector<TestPlace>& places) {
        const std::string name = swCsvMgr::CreateInstance()->GetCsvsection()->Getleveldata(section);
        ASSERT_FALSE(name.empty());
        writeLayout(name, places);
    }
    void writeLayout(const std::string& name, const std::vector<TestPlace>& places) {
        nlohmann::json children = nlohmann::json::array();
        for (const TestPlace& place : places) {
            children.push_back({{"type", "Node"},
                                {"name", place.name},
                                {"tag", place.tag},
                                {"position", {place.position.x, place.position.y}},
                                {"z", place.z},
                                {"rotation", place.rotation}});
        }
        const nlohmann::json file = {{"version", 1},
                                     {"root", {{"type", "Node"}, {"children", children}}}};
        const std::filesystem::path path = m_dir / "content" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << file.dump(1);
        engine::LayoutReader::instance().clearCache();
    }

    // Starts the level as the map would: the scene runs and its entry finishes at once.
    GameScene* start(int section) {
        engine::Scene* scene = GameScene::scene(section);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) {
            return nullptr;
        }
        m_driver->director().runFirstScene(scene);
        m_scene = dynamic_cast<GameScene*>(scene->childByName("GameScene"));
        return m_scene;
    }

    // Steps time until the start card lies on the waste and nothing moves any more.
    void waitForDeal() {
        for (int frame = 0; frame < 60 * 20; ++frame) {
            m_driver->step();
            if (m_scene->wasteCard() != nullptr && settled()) {
                return;
            }
        }
        FAIL() << "the deal did not end";
    }
    GameScene* startAndDeal(int section) {
        start(section);
        if (m_scene != nullptr) {
            waitForDeal();
        }
        return m_scene;
    }

    // No card of the scene is moving or playing an effect (a card shows neither side
    // while its effect plays, so it takes no taps then).
    [[nodiscard]] bool settled() const {
        for (engine::Node* area :
             {m_scene->layoutArea(), m_scene->stockArea(), m_scene->rootNode()}) {
            for (engine::Node* child : area->children()) {
                auto* card = dynamic_cast<Poker*>(child);
                if (card != nullptr && (card->runningActionCount() > 0 ||
                                        (card->effectAnimation() != nullptr &&
                                         card->effectAnimation()->animation().isPlaying()))) {
                    return false;
                }
            }
        }
        return true;
    }
    void settle() {
        for (int frame = 0; frame < 60 * 5 && !settled(); ++frame) {
            m_driver->step();
        }
    }

    // The layout card with the id, or nullptr.
    [[nodiscard]] Poker* card(int id) const {
        for (engine::Node* child : m_scene->layoutArea()->children()) {
            auto* poker = dynamic_cast<Poker*>(child);
            if (poker != nullptr && poker->getPokerFlag() == id) {
                return poker;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<Poker*> layoutCards() const {
        std::vector<Poker*> cards;
        for (engine::Node* child : m_scene->layoutArea()->children()) {
            if (auto* poker = dynamic_cast<Poker*>(child)) {
                cards.push_back(poker);
            }
        }
        return cards;
    }

    // Real taps: on a card's face, and on the top card of the stock.
    void tapCard(Poker* card) {
        ASSERT_NE(card, nullptr);
        m_driver->tapNode(*card->front());
        m_driver->step();
    }
    void tapStock() {
        ASSERT_FALSE(m_scene->stockCards().empty());
        Poker* top = m_scene->stockCards().back();
        m_driver->tap(engine::HeadlessDriver::windowPointOf(*top->back()));
        m_driver->step();
    }
    // Sets the face of the stock's top card before it is drawn. A wild card lies in the
    // stock face up, as the task rewards deal them.
    void nextStockCard(int face, int suit = 1) {
        ASSERT_FALSE(m_scene->stockCards().empty());
        Poker* top = m_scene->stockCards().back();
        if (face == Wild) {
            top->openCardArmature();
        }
        top->chagePokerFace(face, suit);
        settle();
    }

    [[nodiscard]] static int storedGold() {
        return engine::Settings::instance().getInt("Coin_Save", -1);
    }

    engine::SilentAudio* m_audio = nullptr;
    std::unique_ptr<engine::HeadlessDriver> m_driver;
    GameScene* m_scene = nullptr;
    std::vector<std::filesystem::path> m_searchPaths;
};
