#pragma once

#include "GameFixture.h"
#include "engine/animation/Armature.h"
#include "engine/audio/SilentAudio.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ImageView.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "game/TutorialLevels.h"
#include "kits/MobClickCpp.h"
#include "startup/GameParts.h"
#include "tests/support/CardPlay.h"
#include "tests/support/LevelLayoutFile.h"

#include <memory>

// Runs the real card-play scene on the headless driver, with the shipped content, a fixed
// clock (so the deal replays exactly) and, for cases that need their own cards, level
// layouts written into a search path ahead of the shipped ones. The tutorials are done,
// as for a player past the first levels, unless a test asks for one (tutorialDue).
class SceneTest : public StoreTest {
protected:
    static constexpr std::int64_t kClock = 1766491200000; // 2025-12-23 12:00 UTC

    void SetUp() override {
        StoreTest::SetUp();
        registerGameParts();
        m_audio = &engine::SilentAudio::install();
        m_driver = std::make_unique<engine::HeadlessDriver>();
        engine::Clock::setOverrideMillis(kClock);
        m_searchPaths = engine::Files::instance().searchPaths();
        std::vector<std::filesystem::path> paths = m_searchPaths;
        paths.insert(paths.begin(), m_dir / "content");
        engine::Files::instance().setSearchPaths(paths);
        engine::LayoutReader::instance().clearCache();
        MobClickCpp::startRecording();
        for (const char* key : kTutorialKeys) {
            engine::Settings::instance().setBool(key, false);
        }
    }

    static constexpr const char* kTutorialKeys[] = {"guidecollect", "guideundo", "guidewild",
                                                    "guidetask"};
    // The tutorial stored under `key` is due again, as on a fresh install. Level 1 and 2
    // then deal their first layout.
    static void tutorialDue(const char* key) { engine::Settings::instance().setBool(key, true); }

    void TearDown() override {
        m_driver.reset();
        engine::Files::instance().setSearchPaths(m_searchPaths);
        engine::LayoutReader::instance().clearCache();
        StoreTest::TearDown();
    }

    // Writes the layout file that `section` deals with the tutorials as stored now (levels
    // 1 and 2 deal a second layout once their tutorial is done).
    void writeLevel(int section, const std::vector<TestPlace>& places) {
        const swCsvsection& table = *swCsvMgr::CreateInstance()->GetCsvsection();
        const engine::Settings& settings = engine::Settings::instance();
        const TutorialsDue due{
            settings.getBool("guidecollect", true), settings.getBool("guideundo", true),
            settings.getBool("guidewild", true), settings.getBool("guidetask", true)};
        const LevelLayout level =
            levelLayoutFor(section, {table.Getleveldata(section), table.Getpokernum(section)}, due);
        ASSERT_FALSE(level.file.empty());
        writeLayout(level.file, places);
    }
    void writeLayout(const std::string& name, const std::vector<TestPlace>& places) {
        testing_support::writeLevelLayout(m_dir / "content" / name, places);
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

    [[nodiscard]] bool settled() const { return testing_support::cardsSettled(*m_scene); }
    void settle() { testing_support::settleCards(*m_driver, *m_scene); }

    // The layout card with the id, or nullptr.
    [[nodiscard]] Poker* card(int id) const { return testing_support::layoutCard(*m_scene, id); }
    [[nodiscard]] std::vector<Poker*> layoutCards() const {
        return testing_support::layoutCards(*m_scene);
    }

    // Real taps: on a card's face, and on the top card of the stock.
    void tapCard(Poker* card) {
        ASSERT_NE(card, nullptr);
        testing_support::tapCardFace(*m_driver, *card);
    }
    void tapStock() { ASSERT_TRUE(testing_support::tapStockTop(*m_driver, *m_scene)); }
    // Sets the face of the stock's top card before it is drawn. A wild card lies in the
    // stock face up, as the task rewards deal them.
    void nextStockCard(int face, int suit = 1) {
        ASSERT_TRUE(testing_support::setNextStockCard(*m_driver, *m_scene, face, suit));
    }

    // The final score of a won game (0 before the win).
    [[nodiscard]] int finalScore() const {
        return m_scene->game().win() ? m_scene->game().win()->finalScore : 0;
    }
    // The suits of the cards the task has counted, joined with ",".
    [[nodiscard]] std::string taskState() const {
        std::string joined;
        for (const int suit : m_scene->game().task().suits()) {
            joined += (joined.empty() ? "" : ",") + std::to_string(suit);
        }
        return joined;
    }

    // The task panel's markers "combo0", "combo1", ... in order: 'b' filled by a black
    // card, 'r' by a red one, '-' empty.
    [[nodiscard]] std::string taskMarkers() const {
        engine::Node* panel = m_scene->findNode("taskbg");
        std::string marks;
        for (int i = 0; panel != nullptr; ++i) {
            auto* marker =
                dynamic_cast<engine::ImageView*>(panel->childByName("combo" + std::to_string(i)));
            if (marker == nullptr) {
                break;
            }
            const std::string& picture = marker->picture().name();
            marks += picture == "jiangli_2.png" ? 'b' : picture == "jiangli_3.png" ? 'r' : '-';
        }
        return marks;
    }

    [[nodiscard]] static int storedGold() {
        return engine::Settings::instance().getInt("Coin_Save", -1);
    }

    engine::SilentAudio* m_audio = nullptr;
    std::unique_ptr<engine::HeadlessDriver> m_driver;
    GameScene* m_scene = nullptr;
    std::vector<std::filesystem::path> m_searchPaths;
};
