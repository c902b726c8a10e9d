#pragma once

#include "dialogs/GameTarget.h"
#include "game/CardDeck.h"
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

// The scene that plays one level (a row of the section table): it deals the level's layout
// face down with its cover relations, deals the stock, draws the start card, and runs the
// rules of play on every tap of a card or of the stock.
//
// Set-up happens at creation; the deal starts when the scene's entry transition has
// finished: the layout cards fly in, then the stock, then the uncovered cards open and the
// start card is drawn. Until the start card is on the waste, taps on cards and on the stock
// are ignored (the deal is still moving them).
//
// Randomness comes from the C library generator, seeded here once from the clock in
// milliseconds: a fixed clock replays a level exactly.
class GameScene : public GameBase, public CardTable, public ChallengeGameTarget {
public:
    // nullptr (logged) for a level the section table does not have.
    static GameScene* create(int section);
    // A new engine scene holding a GameScene for the level, or nullptr as above.
    static engine::Scene* scene(int section);
    // Makes gotoLevel start levels with this scene; called once at start-up.
    static void registerSceneFactory();
    bool init(int section);

    // -- set-up and deal ---------------------------------------------------------------------
    // Reads the level's stock count and layout file (the tutorial levels have a second
    // layout once their tutorial is done) and puts its cards, face down and hidden, into
    // the layout area.
    void initLevelData();
    // The deck that the random places of the layout draw from.
    [[nodiscard]] CardDeck getRandCardNum(const std::vector<engine::Node*>& places) const;
    // Deals `stock count` new face-down cards into the stock; the first time also turns the
    // top card into the start card and draws it. With `animate` the cards rise into place,
    // and with `finish` each landing counts toward the end of the deal.
    void initPokerPool(bool animate, bool finish);
    // One card has landed; after the last layout card the stock is dealt, after the last
    // stock card the uncovered cards open.
    void startFinish(Poker* card);

    // -- play ----------------------------------------------------------------------------------
    // True when the card, as waste card, would offer a move in the layout (always for a
    // wild card).
    [[nodiscard]] bool isValidCard(const Poker* card) const;
    // A tap on a face-up layout card: collected onto the waste by the move rule, else it
    // shakes with the error sound. Cards that are not face up in collect mode (collected
    // cards leave it) are ignored.
    void collectPoker(Poker* card) override;
    // A tap on the top stock card (and the deal's start card): drawn onto the waste.
    // Anything but the top card of the stock is ignored, as is a draw onto a wild card
    // (the toast "Wild Card" says why).
    void openPoolPoker(Poker* card) override;
    // Removes the card `removedId` from every layout card's cover list (0: none removed)
    // and opens those that are free; returns the ids of the cards that lost it, joined
    // with "|".
    std::string checkCanPositivePoker(int removedId);
    // The card becomes the waste card; the undo button follows.
    void setCurPoker(Poker* card);
    // Flies a card onto the waste with `action`; the card it covers goes, hidden, into the
    // waste history once the card is nearly there.
    void pushPokerToCur(engine::IntervalAction* action, Poker* card);
    // A rank that would offer a move: a neighbour of a face-up layout card, chosen at
    // random (duplicates weigh more), or any rank when no card is face up.
    [[nodiscard]] int getValidCard() const;
    // Undo: the first layout card with the id turns face down and gets the cover back.
    void closePoker(int id, int coverId);
    // Before every draw: the playable face-up cards shake, and the dead-draw count restarts;
    // with none, the count grows.
    void isMissWarn();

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
    // After every collect. Once the layout holds no card the game is won: the final score
    // takes the points of the stock cards left, each of them pays its coins at once and runs
    // up in turn from the top card (addBonusScore as it goes), and the win dialog opens with
    // a delay that lets the last run end (on a challenge level ChallengeWin when every goal
    // is met, else ChallengeEnd). A game ends once: later calls, and taps on cards and on the
    // stock, change nothing.
    void checkGameWin();
    // One stock card left at the win has run up: the sound plays, and on a normal level its
    // points (500, 1000, 1500, 2000, then 2500 for the fifth and every later card) join the
    // score, which the score bar and its stars follow.
    void addBonusScore(Poker* card);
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
    [[nodiscard]] bool isGameOver() const { return m_gameOver; }

    // -- helps (paid from the gold wallet; a failed payment toasts and changes nothing) -----
    // "wildpoker": a free wild card from the wallet, else one at the level's price, flies
    // onto the waste. Refused with the toast "Wild Card" while the waste card is wild. A
    // wild card is never logged, so it cannot be undone.
    void wildpokerEvent(engine::Widget& sender, engine::TouchPhase phase);
    // "addpokerbtn" (shown while the stock is empty): five new face-down stock cards.
    void addPoolPokerEvent(engine::Widget& sender, engine::TouchPhase phase);
    // "undobtn": takes back the newest logged collect or draw for the price of this game's
    // k-th undo (the fourth price for the fourth and every later one). Nothing is charged
    // while the log is empty, the waste card is moving or wild, or the game is over.
    void undoEvent(engine::Widget& sender, engine::TouchPhase phase);
    // Takes one logged operation back: the waste card returns to its layout place or to
    // the top of the stock, and the previous waste card comes back.
    void undoDel(GameData::OperationInfo entry);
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
    // "challengebg" at the top of the table; its trackers are fed in child order.
    void initChallenge(engine::Node* panel) override;
    // Every tracker's progress, joined with "," ("" without trackers).
    [[nodiscard]] std::string getChallengeState() const;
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
    void drawStartCard(Poker* card);
    void restackStock();
    void addWildLanding(Poker* card);
    void setUpHelpButtons();

    // The start card has been drawn: taps count from now on.
    bool m_playing = false;
    bool m_dealStarted = false;
    // Stock cards dealt with the layout: the deal ends when they have landed too, however
    // many have been drawn meanwhile.
    int m_dealtStock = 0;
    // Index into the points of the stock cards left while they run up at a win.
    int m_bonusStep = 0;
    bool m_gameOver = false;
    // On a challenge level, once the deal has finished: the goals dialog, whose OK hands its
    // trackers over (initChallenge).
    void openChallengeGoals();
    // A challenge level is over: the cards cleared (`cleared`, with `stockLeft` cards left
    // to run up) or ended by the player. Every goal met after clearing opens ChallengeWin,
    // anything else ChallengeEnd.
    void endChallenge(bool cleared, int stockLeft);
    // Goals of a challenge level not complete yet: the collect feeds the unmet ones and
    // returns their ids for the log; once all are met the level's goals are complete.
    std::string feedChallenges(const Poker* card);
    // A stock draw ends every unmet goal's run.
    void breakChallenges();
    // Undo of a collect that fed the goals `fedIds`, and of a draw that saved `progress`.
    void undoChallengeCollect(const std::string& fedIds);
    void undoChallengeDraw(const std::string& progress);
    std::vector<engine::Ref<Challenge>> m_challenges; // the panel's trackers, in order
    // Seconds since the last move, counted by the hint check.
    float m_idleTime = 0;
    bool m_hintShown = false;
};
