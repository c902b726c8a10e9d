#pragma once

#include "game/model/ChallengeGoals.h"
#include "game/model/ComboScore.h"
#include "game/model/Deal.h"
#include "game/model/InGameTask.h"
#include "game/model/LayoutCards.h"
#include "game/model/LevelRules.h"
#include "game/model/OperationLog.h"
#include "game/model/PlayResults.h"
#include "game/model/RandomNumbers.h"
#include "game/model/Stock.h"
#include "game/model/StockHelp.h"
#include "game/model/Waste.h"

// One game of a level, without a screen: the layout with its covers, the stock, the waste,
// the log and its undo, the score with its combos and coins, the in-game task and the
// challenge goals, with every rule of play applied here and nowhere else.
//
// The caller deals (dealLevel), starts the game, then plays it with collect and draw and the
// helps. Each operation returns what happened, or why nothing did; the card-play scene
// animates those reports and passes their StoreChanges on, and the level lab plays games by
// the thousand. Payments stay with the caller: it asks whether a help can be used and what
// it costs, pays, and then uses it.
//
// Randomness: the game draws from `random` only for a task's new task and its awarded
// cards, and for bought stock cards; the deal decides the rest.
//
// The card-play scene does not play through this class yet: GameScene, GameData and the
// Challenge tracker still apply their own copy of these rules, which goes once the scene
// animates these reports instead.
class CardGame {
public:
    CardGame(LevelRules rules, Deal deal, RandomNumbers random);

    // The end of the deal: the free layout cards open and the top stock card is drawn as
    // the start card (not logged, so it cannot be undone).
    StartResult start();

    // The player taps the face-up layout card at this index (layout order): collected when
    // the move rule allows it onto the waste card. The last card wins the game.
    CollectResult collect(int layoutIndex);
    // The player taps the stock: its top card goes onto the waste.
    DrawResult draw();

    // Helps. The caller pays after the can... question says yes, then uses the help.
    [[nodiscard]] Refusal canPlaceWild() const;
    // A wild card onto the waste (never logged: it cannot be undone).
    WildResult placeWild();
    [[nodiscard]] Refusal canAddExtraStock() const;
    // Five new cards into the empty stock.
    ExtraStockResult addExtraStock();
    [[nodiscard]] Refusal canUndo() const;
    // The price of the next undo: the k-th undo of the game costs entry min(k, 3) of the
    // level's prices (the last one when the list is shorter; 0 when it is empty).
    [[nodiscard]] int undoPrice() const;
    // Takes back the newest collect or draw.
    UndoResult undo();
    // The player ends the game with the stock empty.
    [[nodiscard]] Refusal canEnd() const;
    EndResult end();

    // -- state ---------------------------------------------------------------------------
    [[nodiscard]] const LevelRules& rules() const { return m_rules; }
    [[nodiscard]] const LayoutCards& layout() const { return m_layout; }
    [[nodiscard]] const Stock& stock() const { return m_stock; }
    [[nodiscard]] const Waste& waste() const { return m_waste; }
    [[nodiscard]] int wasteFace() const { return m_waste.face(); }
    [[nodiscard]] const ComboScore& score() const { return m_score; }
    [[nodiscard]] const InGameTask& task() const { return m_task; }
    [[nodiscard]] const ChallengeGoals& goals() const { return m_goals; }
    [[nodiscard]] const StockHelp& stockHelp() const { return m_help; }
    [[nodiscard]] const OperationLog& log() const { return m_log; }
    [[nodiscard]] int undoCount() const { return m_undos; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool over() const { return m_over; }
    [[nodiscard]] bool won() const { return m_won; }
    // The undo button shows: something to undo, the player past the first levels, and no
    // wild card on the waste.
    [[nodiscard]] bool undoShown() const;
    // Indices of the face-up layout cards the move rule allows onto the waste card now.
    [[nodiscard]] std::vector<int> playableIndices() const;

private:
    DrawResult drawTop(bool logged);
    void payTaskAward(const InGameTask::Award& award, CollectResult& result);
    WinOutcome finish();

    LevelRules m_rules;
    RandomNumbers m_random;
    LayoutCards m_layout;
    Stock m_stock;
    Waste m_waste;
    StockHelp m_help;
    ComboScore m_score;
    InGameTask m_task;
    ChallengeGoals m_goals;
    OperationLog m_log;
    int m_undos = 0;
    bool m_started = false;
    bool m_over = false;
    bool m_won = false;
};
