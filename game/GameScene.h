#pragma once

#include "dialogs/GameTarget.h"
#include "game/CardTable.h"
#include "game/Challenge.h"
#include "game/GameBase.h"

#include <string>
#include <vector>

namespace engine {
class Armature;
class IntervalAction;
enum class MovementEventType;
class Scene;
class Widget;
enum class TouchPhase;
} // namespace engine
struct TutorialsDue;

// The scene that plays one level (a row of the section table): it deals the level's game
// (dealLevel: the layout face down with its cover relations, the stock), shows the deal,
// draws the start card, and turns every tap of a card, of the stock or of a help button into
// an operation of the game (CardGame), animating what the game reports.
//
// Set-up happens at creation; the deal starts when the scene's entry transition has
// finished: the layout cards fly in, then the stock, then the uncovered cards open and the
// start card is drawn. Until the start card is on the waste, taps on cards and on the stock
// are ignored (the deal is still moving them).
//
// Randomness comes from the C library generator, seeded here once from the clock in
// milliseconds: a fixed clock replays a level exactly. The deal draws first (it decides
// every card, the stock help's choices included), then the animations and the task awards.
class GameScene : public GameBase, public CardTable, public ChallengeGameTarget {
public:
    // nullptr (logged) for a level the section table does not have.
    static GameScene* create(int section);
    // A new engine scene holding a GameScene for the level, or nullptr as above.
    static engine::Scene* scene(int section);
    // Makes gotoLevel start levels with this scene; called once at start-up.
    static void registerSceneFactory();
    bool init(int section);
    // The base initialiser, which this one runs first.
    using BaseScene::init;

    // -- set-up and deal ---------------------------------------------------------------------
    // Reads the level's stock count and layout file (the tutorial levels have a second
    // layout once their tutorial is done), deals the game and puts its layout cards, face
    // down and hidden, into the layout area.
    void initLevelData();
    // Shows `cards` (bottom first) as new stock cards rising into place; the first time the
    // top card is the start card, drawn once it is there. With `finish` each landing counts
    // toward the end of the deal.
    void initPokerPool(const std::vector<StockCard>& cards, bool finish);
    // One card has landed; after the last layout card the stock is dealt, after the last
    // stock card the uncovered cards open.
    void startFinish(Poker* card);

    // -- play ----------------------------------------------------------------------------------
    // A tap on a face-up layout card: collected onto the waste when the game allows it,
    // else it shakes with the error sound. Cards that are not face up in collect mode
    // (collected cards leave it) are ignored.
    void collectPoker(Poker* card) override;
    // A tap on the top stock card: drawn onto the waste. Anything but the top card of the
    // stock is ignored, as is a draw onto a wild card (the toast "Wild Card" says why).
    void openPoolPoker(Poker* card) override;
    // The card becomes the waste card; the undo button follows the game.
    void setCurPoker(Poker* card);
    // Flies a card onto the waste with `action`; the card it covers goes, hidden, into the
    // waste history once the card is nearly there.
    void pushPokerToCur(engine::IntervalAction* action, Poker* card);
    // Undo: the first layout card with the id turns face down and gets the cover back.
    void closePoker(int id, int coverId);

    // -- arranging a position (tests build their boundary cases with these) -----------------
    // The layout card with the id, or the stock card at `stockIndex` (0 the bottom), takes
    // another rank and suit, in the game and on screen; the score another value.
    void arrangeLayoutCard(int id, int face, int suit);
    void arrangeStockCard(int stockIndex, int face, int suit);
    void arrangeScore(int score);

    // -- hints and tutorials -----------------------------------------------------------------
    // Starts the idle hint check (every 1 s) once the deal has finished.
    void initTips();
    // More than 8 s without a move: the playable cards shake, or, with none, the stock not
    // empty and cards left, the hand points at the stock until the next move.
    void CheckPoker(float elapsed);
    // Shakes every face-up card that could be collected now; true when any did.
    bool PockerTips();
    void showTipsAnimation();
    // Every move calls this: the idle time restarts and the stock hand goes.
    void hideTipsAnimation();
    // The overlay "layerGuide" of tutorial 1 (collect), 2 (undo), 3 (wild card) or 4 (task).
    // Only one at a time; the collect tutorial is not shown without a card to collect, as
    // its overlay would leave nothing to tap.
    void guideLevelInit(int type);
    // The overlay's controls: a free undo, a free wild card, and the task note.
    void undoGuideEvent(engine::Widget& sender, engine::TouchPhase phase);
    void wildpokerGuideEvent(engine::Widget& sender, engine::TouchPhase phase);
    void taskGuideEvent(engine::Widget& sender, engine::TouchPhase phase);
    [[nodiscard]] bool isHintShown() const { return m_hintShown; }
    // The tutorials this scene still shows (read from the store at set-up, each done once
    // its ending has run).
    [[nodiscard]] TutorialsDue tutorialsDue() const;

    // -- game end -------------------------------------------------------------------------------
    // A collect that cleared the layout won the game: the stock cards left pay their coins
    // at once and run up in turn from the top card (addBonusScore as it goes), and the win
    // dialog opens with a delay that lets the last run end (on a challenge level
    // ChallengeWin when every goal is met, else ChallengeEnd). A game ends once: taps on
    // cards and on the stock change nothing afterwards.
    void checkGameWin(const WinOutcome& win);
    // One stock card left at the win has run up: the sound plays, and its `points` join the
    // shown score, which the score bar and its stars follow.
    void addBonusScore(int points);
    // Opens the win dialog on the running scene with the final score, its stars and the
    // coins collected; on a challenge level the reward dialog with the score, the goals'
    // award total and the coins collected.
    void showGameWin() override;
    // The cards left in the layout fly apart, away from a point below the middle.
    void overGameArmation();
    // "endgame" (shown while the stock is empty): the player ends the game; the layout flies
    // apart and the fail dialog (ChallengeEnd on a challenge level) opens after 1 s.
    void endGameEvent(engine::Widget& sender, engine::TouchPhase phase);
    // The game has been won or ended.
    [[nodiscard]] bool isGameOver() const { return m_game->over(); }

    // -- helps (paid from the gold wallet; a failed payment toasts and changes nothing) -----
    // "wildpoker": a free wild card from the wallet, else one at the level's price, flies
    // onto the waste. Refused with the toast "Wild Card" while the waste card is wild. A
    // wild card is never logged, so it cannot be undone.
    void wildpokerEvent(engine::Widget& sender, engine::TouchPhase phase);
    // "addpokerbtn" (shown while the stock is empty): five new face-down stock cards.
    void addPoolPokerEvent(engine::Widget& sender, engine::TouchPhase phase);
    // "undobtn": takes back the newest logged collect or draw for the game's undo price.
    // Nothing is charged while the game refuses the undo (nothing logged, the waste card
    // wild, the game over) or the waste card is moving.
    void undoEvent(engine::Widget& sender, engine::TouchPhase phase);
    // Shows an undo the game has made: the waste card returns to its layout place or to
    // the top of the stock, and the previous waste card comes back.
    void undoDel(const UndoResult& undone);
    // "wildpoker" shows the free wild cards owned, or the price when there are none.
    void updateWildPokerState();
    // true puts a looping glow on "wildpoker" (replacing one already there); false removes it.
    void AddWildPokerAnimation(bool add);
    // The landing glow of a wild card: once "wnp_2" ends, "wnp_3" loops.
    void WildAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& movement);
    // "btn_video": starts a loaded rewarded video; the button hides either way.
    void showRewardVideo(engine::Widget& sender, engine::TouchPhase phase);

    // "exitgame": the button sound, then the pause dialog of this level on the running scene.
    void pauseEvent(engine::Widget& sender, engine::TouchPhase phase);

    // -- challenge goals ------------------------------------------------------------------------
    // Takes over the goals dialog's panel of trackers (kept where it shows on screen) as
    // "challengebg" at the top of the table; its trackers show the game's goals in order.
    void initChallenge(engine::Node* panel) override;
    [[nodiscard]] const std::vector<engine::Ref<Challenge>>& challenges() const {
        return m_challenges;
    }

    void onEntryTransitionFinished() override;

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    GameScene() = default;
    ~GameScene() override = default;

private:
    void setUpPlaces();
    void setUpButtons();
    void dealLayout();
    void finishDeal();
    // The game starts once, with the stock dealt: its free layout cards open and its start
    // card goes onto the waste; the deal shows them as its cards land.
    void startGame();
    void openFreeCards();
    void drawStartCard(Poker* card);
    // A drawn stock card (the start card too) flies onto the waste as the game drew it.
    void showDraw(Poker* card, const DrawResult& drawn);
    void restackStock();
    void addWildLanding(Poker* card);
    // A wild card, placed by the game, flies from the wild button onto the waste.
    void showPlacedWild(engine::Node* button);
    void setUpHelpButtons();
    // The layout cards that lost the card `removedId` as a cover, and those that opened.
    void uncover(const std::vector<int>& lostCover, int removedId);
    // The layout card at a layout index; the first card in the layout area with the id.
    [[nodiscard]] Poker* layoutCardAt(int layoutIndex) const;
    [[nodiscard]] Poker* layoutCard(int id) const;
    // The layout index of a card (-1: none).
    [[nodiscard]] int layoutIndexOf(const Poker* card) const;

    // The layout cards in the game's layout order, and their z-orders in the layout.
    std::vector<Poker*> m_layoutCards; // non-owning: in the layout area, or on the waste
    std::vector<int> m_layoutZOrders;
    // The start card has been drawn: taps count from now on.
    bool m_playing = false;
    bool m_dealStarted = false;
    // Stock cards dealt with the layout: the deal ends when they have landed too, however
    // many have been drawn meanwhile.
    int m_dealtStock = 0;
    StartResult m_start;
    // On a challenge level, once the deal has finished: the goals dialog, whose OK hands its
    // trackers over (initChallenge).
    void openChallengeGoals();
    // A challenge level is over: the cards cleared (`cleared`, with `stockLeft` cards left
    // to run up) or ended by the player. Every goal met after clearing opens ChallengeWin,
    // anything else ChallengeEnd.
    void endChallenge(bool cleared, int stockLeft);
    // The trackers show the game's goals: their ticks, and once every goal is met the
    // panel's "Completed" mark instead of them.
    void showChallenges();
    std::vector<engine::Ref<Challenge>> m_challenges; // the panel's trackers, in order
    // Seconds since the last move, counted by the hint check.
    float m_idleTime = 0;
    bool m_hintShown = false;
};
