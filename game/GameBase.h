#pragma once

#include "app/BackKeyPresses.h"
#include "app/BaseScene.h"
#include "engine/base/Ref.h"
#include "game/GameData.h"
#include "platform/AdvTargets.h"

#include <string_view>
#include <vector>

class Poker;

// The state of the card-play scene that the play rules, the helps and the displays share,
// and the display operations the rules call. GameScene holds the play logic.
//
// Lifetimes: the cards, areas and buttons belong to the scene graph (the pointers here are
// non-owning and stay valid while the scene lives, since cards are never removed during a
// level); the record is held by reference and dies with the scene.
class GameBase : public BaseScene, public AdvGameTarget {
public:
    // -- what the rules and tests look at ---------------------------------------------------
    [[nodiscard]] int section() const { return m_section; }
    // The node "bg" of the scene layout: every look-up and every fixed place is in its space.
    [[nodiscard]] engine::Node* rootNode() const { return m_root; }
    [[nodiscard]] engine::Node* layoutArea() const { return m_pokerArea; }
    [[nodiscard]] engine::Node* stockArea() const { return m_poolArea; }
    [[nodiscard]] int wasteFace() const { return m_curPokerFace; }
    [[nodiscard]] Poker* wasteCard() const { return m_curPoker; }
    [[nodiscard]] int stockCount() const { return m_pokerPoolNum; }
    // Bottom first; the last is the top card.
    [[nodiscard]] const std::vector<Poker*>& stockCards() const { return m_pokerPool; }
    // Earlier waste cards, oldest first.
    [[nodiscard]] const std::vector<Poker*>& wasteHistory() const { return m_curPokerHistory; }
    [[nodiscard]] GameData* record() const { return m_gameData.get(); }
    [[nodiscard]] int deadDraws() const { return m_deadDraws; }
    // The face-up cards of the layout area, in child order.
    [[nodiscard]] std::vector<Poker*> faceUpCards() const;
    // A node of the scene layout by name, below the root.
    [[nodiscard]] engine::Node* findNode(std::string_view name) const;

    // -- displays -----------------------------------------------------------------------------
    // Shows or hides the two stock-out buttons "endgame" and "addpokerbtn" together.
    void setPoolAreaNull(bool show);
    // The gold counter shows the wallet's gold; with `animate` it counts there from what it
    // shows (a new count replaces a running one).
    void updateCoin(bool animate) override;
    // Shows "btn_video" again once the host reports a loaded video.
    void showVideoBtn() override;
    void showCoinShower() override;
    // Ends the run of collects: the task markers empty, the task count and the game combo
    // go back to 0.
    void clearCombo();
    // The score bar "scorebg" empty, its star marks "star1".."star3" at their thresholds'
    // places along the bar (which spans 0 to 1.2 × the third threshold), none earned yet.
    // Does nothing on a level without a bar (challenge levels).
    void initScoreLoadBar();
    // The score bar shows the record's score; a star mark shows earned at or above its
    // threshold, not earned below it (so it also steps back after an undo).
    void updateScoreLoadBar();
    // Removes the tutorial overlay "layerGuide" (n = 1; other values do nothing).
    void guideLeveldel(int n);

    // -- in-game task -------------------------------------------------------------------
    // The task panel "taskbg" holds one marker per card the current task asks for in a row
    // ("combo0", "combo1", ...) and the task's icon ("icon", copied from the template
    // "icon1".."icon3"). A marker fills black or red with each collect; a full row pays the
    // task's award and a new task is drawn. The task is active only once levels 2 and 3
    // are open: before that the panel is hidden and collects do not count.
    [[nodiscard]] bool isTaskActive() const;
    // Shows the panel when the task is active and puts up the current task: its markers
    // grow in after `delay` seconds, its icon drops in after delay + 0.2 s.
    void initTask(float delay);
    // A collected card counts toward the task (when active) and fills the next marker; a
    // full row pays the award, and the panel makes way for a new task.
    void addCombo(Poker* card);
    // The newest counted card's marker shows its colour.
    void showCombo(int suit);
    // Every counted card's marker shows its colour (after an undo restored them).
    void showCombo();
    // Takes the newest counted card back off the task; its marker empties.
    void reduseCombo();
    // The current task's panel content rises and fades away.
    void finishTaskAnimal();
    // Pays task row `taskId`'s award (see TaskAward) from the place of the task icon: coins
    // fly to the gold counter, cards fly into the stock.
    void receiveTaskAward(unsigned taskId);
    // A card joins the stock from elsewhere: it turns upright and grows while it flies to
    // `place` (in the stock area) along a curve.
    void movePokerToPosition(Poker* card, engine::Vec2 place);
    // Every stock card to its place and z-order, bottom first; the top card takes taps.
    void updatePoolArea();

    // -- coin labels and flying coins ---------------------------------------------------
    // The floating label of `amount` coins at `position` (the root's space, centred on it):
    // with `animate` it fades in after `delay` seconds, rises 50 and fades out. Labels are
    // copies of the layout's "coinaward" named kCoinLabel, kept for reuse.
    void showAwardCoin(int amount, bool animate, engine::Vec2 position, float delay);
    static constexpr const char* kCoinLabel = "coinlabel";
    // Five coins fly from `from` (the running scene's space) to the gold counter's coin;
    // the first to arrive starts the counter's count-up.
    void collectGoldAnimal(engine::Vec2 from);

    // -- back key -----------------------------------------------------------------------
    // The engine's key listener: the back key, handled as onKeyPressedDoing says.
    void onKeyReleased(engine::KeyCode keyCode) override;
    // The back key as the host reports it (and, through onKeyReleased, the engine): over an
    // end dialog the map replaces the game, an open pause dialog closes, else the pause
    // dialog opens. A press reported by both is handled once (BackKeyPresses).
    void onKeyPressedDoing() override;
    // The pause dialog of this level on the running scene.
    void openPauseDialog();

    // Where the waste card lies, in the root's space.
    static constexpr engine::Vec2 kWastePlace{480, 340};
    // Where the stock area lies, in the root's space.
    static constexpr engine::Vec2 kStockPlace{330, 340};

protected:
    GameBase() = default;
    ~GameBase() override = default;

    int m_section = 0;
    engine::Node* m_root = nullptr;      // non-owning: the layout's "bg"
    engine::Node* m_pokerArea = nullptr; // non-owning: "pokerArea", parent of layout cards
    engine::Node* m_poolArea = nullptr;  // non-owning: parent of the stock cards
    int m_curPokerFace = 0;
    Poker* m_curPoker = nullptr; // non-owning: a child of the root
    int m_pokerPoolNum = 0;
    engine::Ref<GameData> m_gameData;
    std::vector<Poker*> m_pokerPool;       // non-owning: children of the stock area
    std::vector<Poker*> m_curPokerHistory; // non-owning: hidden children of the root
    int m_dealTotal = 0;
    int m_dealtCount = 0;
    int m_deadDraws = 0;
    bool m_guideCollect = true;
    bool m_guideUndo = true;
    bool m_guideWild = true;
    bool m_guideTask = true;

    // -- in-game task, coin labels, back key --------------------------------------------
    std::vector<engine::Node*> m_coinSprites; // non-owning: hidden labels under the root
    BackKeyPresses m_backKeyPresses;
    bool m_leavingForMap = false; // the back key has sent the game to the map

private:
    void handleBackKey(BackKeyPresses::Source source);
};
