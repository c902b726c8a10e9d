#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Poker;

// The record of one game in progress: score, the game combo, the in-game task, the undo
// count, the log of undoable operations, the level's challenge goals and the coins won.
// Numbers and strings only: it never touches cards or the screen. The card-play scene
// creates one per level and holds a reference; nothing of it is stored.
class GameData : public engine::Object {
public:
    // One undoable operation of the log.
    struct OperationInfo {
        static constexpr int kStockDraw = 1;
        static constexpr int kCollect = 2;

        int index = 1;         // size of the log before the entry was pushed; -1: empty log
        int type = kStockDraw; // kCollect or kStockDraw
        int pokerFlag = 0;     // id of the collected or drawn card (0 for stock cards)
        int zOrder = 0;        // collect: the card's z-order in the layout; draw: 1
        engine::Vec2 position; // collect: the card's layout position; draw: (0, 0)
        // Collect: ids of the layout cards that lost the card as a cover, joined with "|".
        // Draw: the suits of the task combo list, joined with ",".
        std::string detail;
        // Collect: ids of the goals the card was fed to, joined with ",". Draw: the
        // progress of every goal in goal order, joined with ",".
        std::string challengeDetail;
        // Collect: the points it added to the score, which its undo takes back. Draw: 0.
        int points = 0;
    };

    static GameData* create();
    bool init() { return true; }

    // -- score ------------------------------------------------------------------------
    [[nodiscard]] int getScore() const { return m_score; }
    void setScore(int score) { m_score = score; }
    // One more collect in a row: the combo grows and scores its points, which it returns.
    int addGameCombo();
    // Takes back a collect that scored `points` (what its addGameCombo returned): exactly
    // those points leave the score, and the combo steps back by one unless a stock draw
    // has ended it since. So an undo never keeps points that a replay would score again.
    void reduseGameCombo(int points);
    // Ends the run of collects; the points stay.
    void clearGameCombo() { m_gameCombo = 0; }
    [[nodiscard]] int getComboNum() const { return m_gameCombo; }
    // Final score = score + the points of the first n stock cards left (nothing for n <= 0).
    void setFinalScore(int stockCardsLeft);
    [[nodiscard]] int getFinalScore() const { return m_finalScore; }

    // -- in-game task -----------------------------------------------------------------
    // Restarts the count (the list stays) and draws task row 1, 2 or 3 by the rows'
    // probabilities from r = gameRandom() mod 100. Should the probabilities add up to
    // less than 100 and r fall beyond them, the last row is taken.
    void getRandomTask();
    // Counts a collected card toward the task; each time the count becomes exactly 4 the
    // combos-of-four achievement counter goes up.
    void addCombo(int face, int suit);
    void addCombo(const Poker& card);
    // Takes the newest card back off the task (nothing when none is counted).
    void reduseCombo();
    void clearCombo();
    [[nodiscard]] unsigned getCurComboNum() const { return m_taskComboCount; }
    [[nodiscard]] unsigned getCurTask() const { return m_currentTask; }
    [[nodiscard]] const std::vector<std::pair<int, int>>& getComboList() const {
        return m_taskCombo;
    }
    // The count has reached the current task row's combo length.
    [[nodiscard]] bool isTaskFinish() const;
    // All counted cards have one colour (true for none).
    [[nodiscard]] bool isComboSameSuit() const;
    // The suits of the counted cards joined with "," ("" for none).
    [[nodiscard]] std::string getTaskState() const;

    // -- undo count ---------------------------------------------------------------------
    void addUndoTime() { ++m_undoCount; }
    // The undo count capped at 3: the index into the level's undo prices.
    [[nodiscard]] int getUndoTime() const;

    // -- operation log ------------------------------------------------------------------
    // Appends one entry (note the parameter order differs from the field order); `points`
    // is what a collect scored.
    void pushOperationInfo(int index, int type, engine::Vec2 position, int pokerFlag, int zOrder,
                           std::string detail, std::string challengeDetail, int points = 0);
    // Removes and returns the newest entry; on an empty log the entry with index -1.
    OperationInfo popOperationInfo();
    [[nodiscard]] int getOperationSize() const { return static_cast<int>(m_log.size()); }
    [[nodiscard]] const std::vector<OperationInfo>& operations() const { return m_log; }

    // -- challenge ------------------------------------------------------------------------
    // Copies the level's goal ids. A level is a challenge level unless the list is empty
    // or is the single id 0; it starts with its goals not complete.
    void initChallenge(int section);
    [[nodiscard]] const std::vector<std::int32_t>& getChallengeIds() const {
        return m_challengeIds;
    }
    [[nodiscard]] bool isChallengeLevel() const { return m_challengeLevel; }
    [[nodiscard]] bool isChallengeComplete() const { return m_challengeComplete; }
    void setChallengeComplete(bool complete) { m_challengeComplete = complete; }

    // -- coins ----------------------------------------------------------------------------
    // Adds n to the coins won in this game (every award: collects, task, stock left).
    void getCollectCoin(int n) { m_collectedCoins += n; }
    [[nodiscard]] int getCollectedCoins() const { return m_collectedCoins; }

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    GameData() = default;
    ~GameData() override = default;

private:
    int m_score = 0;
    int m_gameCombo = 0;
    unsigned m_taskComboCount = 0;
    unsigned m_currentTask = 0;
    int m_undoCount = 0;
    std::vector<std::pair<int, int>> m_taskCombo; // (face, suit) in collect order
    std::vector<OperationInfo> m_log;             // oldest first
    std::vector<std::int32_t> m_challengeIds;
    bool m_challengeLevel = false;
    bool m_challengeComplete = false;
    int m_collectedCoins = 0;
    int m_finalScore = 0;
};
