#pragma once

#include "dialogs/ChallengeEnd.h"
#include "dialogs/ChallengeStart.h"
#include "dialogs/ChallengeStrak.h"
#include "dialogs/ChallengeWin.h"
#include "dialogs/WinDialogChallenge.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "game/Challenge.h"
#include "game/Poker.h"
#include "tests/dialogs/start/LevelDialogFixture.h"
#include "tests/support/CardPlay.h"
#include "tests/support/LevelLayoutFile.h"

#include <string>
#include <vector>

// The challenge dialogs on the real map and the real card-play scene, with the shipped
// content; cases that need their own cards write level layouts into a search path ahead of
// the shipped ones. The host answers every advertisement when the test says so.
class ChallengeTest : public LevelDialogTest {
protected:
    // Two black cards in a row (goal 2); the level costs 300 and pays 460 to 920.
    static constexpr int kTwoBlack = 10002;
    // A 4, then two cards of suit 3 (goal 12), and any six cards in a row (goal 13).
    static constexpr int kTwoGoals = 10012;
    // Three goals of four steps (39, 40, 41).
    static constexpr int kThreeGoals = 10030;

    // A black 7 and 8 (clubs) and a red 9: drawn onto a 6, three collects clear them.
    static std::vector<TestPlace> blackRun() {
        return {
            {"1", 7, {360, 700}, 1, 0}, {"2", 8, {200, 500}, 1, 0}, {"3", 22, {520, 500}, 1, 0}};
    }
    // The same with a red 8, which breaks the run of black cards.
    static std::vector<TestPlace> brokenRun() {
        return {
            {"1", 7, {360, 700}, 1, 0}, {"2", 21, {200, 500}, 1, 0}, {"3", 22, {520, 500}, 1, 0}};
    }

    void SetUp() override {
        LevelDialogTest::SetUp();
        std::vector<std::filesystem::path> paths = engine::Files::instance().searchPaths();
        paths.insert(paths.begin(), m_dir / "content");
        engine::Files::instance().setSearchPaths(paths);
        engine::LayoutReader::instance().clearCache();
        // Registered by the loading scene in the game.
        engine::AnimationLibrary::instance().registerFile("animal/jinbidiaoluo/jinbidiaoluo.csb");
        // Tutorials done, and the undo button offered (levels 2 and 3 open).
        for (const char* key : {"guidecollect", "guideundo", "guidewild", "guidetask"}) {
            engine::Settings::instance().setBool(key, false);
        }
        levels().setLevelUnlock(2, 0, 0, 0);
        levels().setLevelUnlock(3, 0, 0, 0);
        // The chests are taken: one opening by itself would cover the map with its coins.
        for (const auto& [id, row] : swCsvMgr::CreateInstance()->GetCsvtreasure()->records()) {
            UserData::getInstance()->setRewardedTreasure(id, true);
        }
    }

    void TearDown() override {
        engine::LayoutReader::instance().clearCache();
        LevelDialogTest::TearDown();
    }

    // Writes the card layout that the section table names for the level.
    void writeLevel(int level, const std::vector<TestPlace>& places) {
        testing_support::writeLevelLayout(m_dir / "content" / sections().Getleveldata(level),
                                          places);
    }

    // The map with the challenge unlocked and current, its button dropped in.
    void showMapAtChallenge(int level) {
        levels().setLevelUnlock(level, 0, 0, 0);
        levels().setCurSection(level);
        showMap();
        driver->advance(1.5f);
    }
    [[nodiscard]] engine::Button* challengeButton(int level) const {
        return map == nullptr ? nullptr : map->sectionButton(level);
    }

    template <class Dialog> [[nodiscard]] Dialog* dialogNamed(const char* name) const {
        engine::Scene* scene = driver->runningScene();
        return scene == nullptr ? nullptr : dynamic_cast<Dialog*>(scene->childByName(name));
    }
    [[nodiscard]] GameScene* game() const { return runningLayer<GameScene>("GameScene"); }

    // Runs the level's card-play scene as the first scene and waits for the deal to end.
    GameScene* playLevel(int level) {
        engine::Scene* scene = GameScene::scene(level);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) {
            return nullptr;
        }
        driver->director().runFirstScene(scene);
        waitForDeal();
        return game();
    }
    // Steps until the start card lies on the waste and nothing moves.
    void waitForDeal() {
        for (int frame = 0; frame < 60 * 20; ++frame) {
            driver->step();
            GameScene* scene = game();
            if (scene != nullptr && scene->wasteCard() != nullptr &&
                testing_support::cardsSettled(*scene)) {
                return;
            }
        }
        FAIL() << "the deal did not end";
    }
    // The goals dialog has opened after the deal: its OK hands the trackers over.
    void acceptGoals() {
        auto* strak = dialogNamed<ChallengeStrak>(ChallengeStrak::kName);
        ASSERT_NE(strak, nullptr);
        driver->advance(0.5f);
        tapPart(strak, "okbtn");
        settle();
    }

    void settle() {
        if (GameScene* scene = game()) {
            testing_support::settleCards(*driver, *scene);
        }
    }
    // Draws a card of that face and suit from the stock.
    void draw(int face, int suit = 1) {
        ASSERT_TRUE(testing_support::setNextStockCard(*driver, *game(), face, suit));
        ASSERT_TRUE(testing_support::tapStockTop(*driver, *game()));
        settle();
    }
    void collect(int id) {
        Poker* card = testing_support::layoutCard(*game(), id);
        ASSERT_NE(card, nullptr) << "card " << id;
        testing_support::tapCardFace(*driver, *card);
        settle();
    }
    void undo() {
        engine::Node* button = game()->findNode("undobtn");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        driver->tapNode(*button);
        driver->step();
        settle();
    }
    // Draws every card left in the stock, then ends the game with the end button.
    void giveUp() {
        while (!game()->stockCards().empty()) {
            ASSERT_TRUE(testing_support::tapStockTop(*driver, *game()));
            settle();
        }
        engine::Node* end = game()->findNode("endgame");
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(end->isVisible());
        driver->tapNode(*end);
        driver->step();
    }

    // A node by its path below `root` ("rewardpanel/num2"), or nullptr.
    [[nodiscard]] static engine::Node* at(const engine::Node* root, const char* path) {
        return root == nullptr ? nullptr : engine::HeadlessDriver::findBelow(*root, path);
    }

    void tapPart(const engine::Node* root, const char* name) {
        engine::Node* node = below(root, name);
        ASSERT_NE(node, nullptr) << name;
        driver->tapNode(*node);
        driver->step();
    }

    // The goal rows a dialog lists ("goal1", "goal2", ...), in order.
    [[nodiscard]] static std::vector<engine::Node*> goalRows(const engine::Node* dialog) {
        std::vector<engine::Node*> rows;
        for (int i = 1; engine::Node* row = below(dialog, ("goal" + std::to_string(i)).c_str());
             ++i) {
            rows.push_back(row);
        }
        return rows;
    }
    [[nodiscard]] static const Challenge* goalOf(const engine::Node* row) {
        for (engine::Node* child : row->children()) {
            if (auto* goal = dynamic_cast<const Challenge*>(child)) {
                return goal;
            }
        }
        return nullptr;
    }
    [[nodiscard]] static engine::Armature* armatureBelow(const engine::Node* node,
                                                         const char* name) {
        return dynamic_cast<engine::Armature*>(below(node, name));
    }
    [[nodiscard]] bool winSoundPlaying() const {
        for (const auto& effect : audio->playingEffects()) {
            if (effect.path == "sound/gamewin.mp3") {
                return true;
            }
        }
        return false;
    }
};
