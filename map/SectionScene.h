#pragma once

#include "app/BaseScene.h"
#include "dialogs/MapTarget.h"
#include "engine/base/Ref.h"
#include "engine/ui/TableView.h"
#include "platform/AdvTargets.h"

#include <vector>

namespace engine {
class Armature;
class Button;
class Widget;
enum class TouchPhase;
} // namespace engine

// The map: a vertical list with one cell per chapter (chapter 1 at the bottom), each cell the
// chapter's picture with its level and challenge buttons at their `scenepos`; the head bar
// with the gold, the menu panel, and the pulsing marker on the current level.
//
// The layer is named "SectionScene" and is the data source and delegate of its table view.
// Only the cells in view exist; the buttons of a recycled cell go into a pool (held by
// reference) and are reused before a new one is cloned from the layout's "item".
//
// Input lock: set by a marker move and by the sequence after a win; while set, the level,
// arrow and menu buttons ignore touches. The dialog the move opens clears it with
// setLock(false); when no dialog can be made the map clears it itself, so it never stays
// locked.
//
// Daily offers: a map shows the sign-in while today's is due and not closed; the spin wheel
// comes when the sign-in closes, or, with no sign-in due, on the first map of a run only
// (so a map after a level never puts the wheel under its start dialog).
//
// A map is built anew each time it is shown and never reused.
class SectionScene : public BaseScene,
                     public AdvMapTarget,
                     public MapTarget,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
public:
    static SectionScene* create();
    // A new engine scene holding a new map layer, or nullptr.
    static engine::Scene* scene();
    // Makes the shell build maps with scene(); called once at start-up.
    static void registerSceneFactory();
    bool init() override;

    void setLock(bool locked) override { m_lock = locked; }
    engine::Node& mapNode() override { return *this; }
    [[nodiscard]] bool isLocked() const { return m_lock; }

    // The wallet's gold in the head ("head/goldback/num"), narrowed to 145 wide.
    void updataGold() override;
    // World position of the centre of the head's gold icon.
    [[nodiscard]] engine::Vec2 getGoldPos() const override;
    // The daily spin wheel on the first start of a day.
    void initDaily() override;
    // Reloads the list and scrolls it to the current level.
    void updateSectionBtn();
    // The scroll distance that centres the level's button vertically, within the list's
    // range; the top end for an id without a section row.
    [[nodiscard]] float caculataItemPrecentInList(int levelId) const;
    // Moves the current marker onto `target` (the button of levelId), then opens that
    // level's dialog.
    void identificationMove(int levelId, engine::Button* target);

    void sectionTouch(engine::Widget& sender, engine::TouchPhase phase);
    void tagTouch(engine::Widget& sender, engine::TouchPhase phase);
    void signInTouch(engine::Widget& sender, engine::TouchPhase phase);
    void taskTouch(engine::Widget& sender, engine::TouchPhase phase);
    void rankTouch(engine::Widget& sender, engine::TouchPhase phase);

    // -- rewards around the list (SectionRewards.cpp) ---------------------------------------
    // Hourly bonus: ready P seconds after the stored collection (P = 1800 while a time
    // reduction runs, else 3600); ready at once when nothing was ever collected. The
    // countdown reads the clock each frame, so time in the background counts.
    void initBonusState();
    void updataBonusTime(int elapsedSeconds);
    void updateBtnBonus();
    void bonusTouch(engine::Widget& sender, engine::TouchPhase phase);
    // The bonus was collected at `time` (seconds since the epoch): the countdown restarts.
    void setReciveTime(int time) override;
    // Pays the chest's gold once and plays it open on the button.
    void treasureOpen(engine::Button* button, engine::Node* chest);
    void treasureEnd(engine::Armature* chest);
    void videoTouch(engine::Widget& sender, engine::TouchPhase phase);
    // The video's offer: total stars × 10 + 2000.
    void updateBtnVideo();
    void initAppWall();
    void addAppWallAniamtion();
    void setAppNum(int count);
    void changeAppText();
    void appTouch(engine::Widget& sender, engine::TouchPhase phase);
    // Red dots on the task and sign-in buttons.
    void updataTips() override;
    void update(float dt) override;
    [[nodiscard]] float bonusElapsed() const { return m_bonusElapsed; }
    [[nodiscard]] int bonusPeriod() const { return m_bonusPeriod; }
    [[nodiscard]] int appNum() const { return m_appNum; }

    // -- AdvMapTarget ---------------------------------------------------------------------
    void videoComplete() override;
    // First that applies: close the running scene's "StartDialog", "ChallengeStart" or
    // "BonusDialog"; remove this layer's "DailyDialog"; else ask the host for its exit prompt.
    void onKeyReleasedDoing() override;
    // Places "btn_app" above a banner of that height (moving there over 0.1 s when h > 0).
    // The height is clamped to 0 to the window's height; one that is not a number counts 0.
    void updataBanner(float height) override;
    // The back key of the key listener.
    void onKeyPressedDoing() override;

    // -- table view -------------------------------------------------------------------------
    [[nodiscard]] int numberOfCells(engine::TableView& table) override;
    [[nodiscard]] engine::Size cellSize(engine::TableView& table, int index) override;
    [[nodiscard]] engine::TableViewCell* cellAtIndex(engine::TableView& table, int index) override;
    void cellWillRecycle(engine::TableView& table, engine::TableViewCell& cell) override;

    // -- what tests and the dialogs look at -----------------------------------------------
    [[nodiscard]] engine::Node* layout() const { return m_layout; }
    [[nodiscard]] engine::TableView* table() const { return m_table; }
    // The "identification" of the current level's button, or the arrow shown while that
    // button is out of view; nullptr before any was built.
    [[nodiscard]] engine::Node* currentMarker() const { return m_marker; }
    // The built button of a level, or nullptr when its cell is not in view.
    [[nodiscard]] engine::Button* sectionButton(int levelId) const;
    [[nodiscard]] std::size_t pooledButtons() const { return m_buttonPool.size(); }
    [[nodiscard]] float chapterHeightSum() const { return m_chapterHeightSum; }

    void onEnter() override;
    void onEntryTransitionFinished() override;
    void onExit() override;

    // Marker pulse and moves, so tests can tell them apart.
    static constexpr int kPulseTag = 501;
    static constexpr int kMoveTag = 502;

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    SectionScene() = default;
    ~SectionScene() override;

private:
    void initMenu();
    void initHead();
    void initSection();
    void initSign();
    void scrollToCurrent();
    void replayWin();
    void finishWin(int next);

    [[nodiscard]] engine::Button* takeButton(engine::Node* picture, int levelId);
    void addSectionButton(engine::Node* picture, int levelId);
    void addChallengeButton(engine::Node* picture, int levelId);
    void makeCurrent(engine::Button* button);
    void startPulse(engine::Node* marker);
    [[nodiscard]] engine::Vec2 markerHome(const engine::Node* button) const;
    [[nodiscard]] engine::Button* findButton(int levelId) const;
    void openLevelDialog(int levelId, float delay);
    void releaseMoveLock();
    void initBonusButtons();
    void addTreasure(engine::Button* button, int levelId);

    engine::Node* m_layout = nullptr; // non-owning: the layout, child of this layer
    std::vector<engine::Ref<engine::Button>> m_buttonPool;
    engine::TableView* m_table = nullptr; // non-owning: child of the layout
    std::vector<engine::Size> m_chapterSizes;
    float m_chapterHeightSum = 0;
    engine::Node* m_marker = nullptr;    // non-owning; see currentMarker()
    engine::Node* m_topTag = nullptr;    // non-owning: layout's "toptag"
    engine::Node* m_bottomTag = nullptr; // non-owning: layout's "bottomtag"
    engine::Node* m_item = nullptr;      // non-owning: the button template
    bool m_lock = false;
    // Set when a chest opens by itself while a cell is built: the next start dialog after a
    // marker move then waits longer, so the chest is seen.
    bool m_treasureOpened = false;
    float m_bonusElapsed = 0;
    int m_bonusPeriod = 3600;
    int m_appNum = 0;
};
