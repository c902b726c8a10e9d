#pragma once

#include "app/BackKeyPresses.h"
#include "app/BaseScene.h"
#include "engine/base/Ref.h"
#include "game/model/CardGame.h"
#include "platform/AdvTargets.h"

#include <memory>
#include <string_view>
#include <vector>

class Poker;

// The state of the card-play scene that the moves, the helps and the displays share, and
// the display operations they call. The game itself (its cards, rules, score and log) is
// the CardGame; the nodes here show it, and GameScene turns taps into its operations and
// animates what they report.
//
// Lifetimes: the cards, areas and buttons belong to the scene graph (the pointers here are
// non-owning and stay valid while the scene lives, since cards are never removed during a
// level); the game dies with the scene.
class GameBase : public BaseScene, public AdvGameTarget {
public:
    // -- what the rules and tests look at ---------------------------------------------------
    [[nodiscard]] int section() const { return m_section; }
    // The node "bg" of the scene layout: every look-up and every fixed place is in its space.
    [[nodiscard]] engine::Node* rootNode() const { return m_root; }
    [[nodiscard]] engine::Node* layoutArea() const { return m_pokerArea; }
    [[nodiscard]] engine::Node* stockArea() const { return m_poolArea; }
    // The game being played (valid once the scene is built).
    [[nodiscard]] const CardGame& game() const { return *m_game; }
    [[nodiscard]] int wasteFace() const { return m_game->wasteFace(); }
    [[nodiscard]] Poker* wasteCard() const { return m_curPoker; }
    // The stock cards left, the top card included (the start card until the deal shows it
    // drawn).
    [[nodiscard]] int stockCount() const {
        return m_game->stock().size() + (m_startCardPending ? 1 : 0);
    }
    // Bottom first; the last is the top card.
    [[nodiscard]] const std::vector<Poker*>& stockCards() const { return m_pokerPool; }
    // Earlier waste cards, oldest first.
    [[nodiscard]] const std::vector<Poker*>& wasteHistory() const { return m_curPokerHistory; }
    // The score the score bar shows: the game's, except while the stock cards left at a win
    // run up and add their points one by one.
    [[nodiscard]] int shownScore() const { return m_shownScore; }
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
    // A stock draw ended the run of collects: every task marker empties.
    void clearCombo();
    // The score bar "scorebg" empty, its star marks "star1".."star3" at their thresholds'
    // places along the bar (which spans 0 to 1.2 × the third threshold), none earned yet.
    // Does nothing on a level without a bar (challenge levels).
    void initScoreLoadBar();
    // The score bar shows the shown score; a star mark shows earned at or above its
    // threshold, not earned below it (so it also steps back after an undo).
    void updateScoreLoadBar();
    // Passes what an operation earned on to the player's stores (the gold goes where each
    // award shows; see passOnGold).
    static void passOnStoreChanges(const StoreChanges& changes);
    static void passOnGold(int gold);
    // Removes the tutorial overlay "layerGuide" (n = 1; other values do nothing).
    void guideLeveldel(int n);

    // -- in-game task -------------------------------------------------------------------
    // The task panel "taskbg" holds one marker per card the current task asks for in a row
    // ("combo0", "combo1", ...) and the task's icon ("icon", copied from the template
    // "icon1".."icon3"). A marker fills black or red with each counted collect; a full row
    // pays the task's award and the game's next task comes up. The task is active only once
    // levels 2 and 3 are open: before that the panel is hidden and collects do not count.
    [[nodiscard]] bool isTaskActive() const;
    // Shows the panel when the task is active and puts up the game's current task: its
    // markers grow in after `delay` seconds, its icon drops in after delay + 0.2 s.
    void initTask(float delay);
    // A collect's step of the task: the marker it filled shows its colour; a paid award
    // flies out and the panel makes way for the next task.
    void addCombo(const InGameTask::Step& step, const std::optional<TaskAwardPaid>& award);
    // The marker at `index` shows the colour of `suit`.
    void showCombo(int index, int suit);
    // Every counted card's marker shows its colour (after an undo restored them).
    void showCombo();
    // Undo of a counted collect: the marker after the counted cards empties.
    void reduseCombo();
    // The current task's panel content rises and fades away.
    void finishTaskAnimal();
    // Shows a paid task award from the place of the task icon: coins fly to the gold
    // counter, the awarded cards fly to their places in the stock.
    void receiveTaskAward(const TaskAwardPaid& paid);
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
    std::unique_ptr<CardGame> m_game;
    // The game has drawn its start card, and the deal has yet to show it.
    bool m_startCardPending = false;
    int m_shownScore = 0;
    Poker* m_curPoker = nullptr; // non-owning: a child of the root
    // The shown stock, as the game's: bottom first.
    std::vector<Poker*> m_pokerPool;       // non-owning: children of the stock area
    std::vector<Poker*> m_curPokerHistory; // non-owning: hidden children of the root
    int m_dealTotal = 0;
    int m_dealtCount = 0;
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
