#pragma once

#include "game/model/InGameTask.h"
#include "game/model/StockCard.h"

#include <optional>
#include <vector>

// What the operations of a game report, as values: everything the scene needs to animate
// a move and everything it must pass on to the player's stores. Each operation either is
// refused (nothing changed) or happened as reported.

// Why an operation did nothing.
enum class Refusal {
    None,          // it happened
    GameOver,      // the game has been won or ended
    NotStarted,    // the start card is not on the waste yet
    NotInLayout,   // no such layout card, or it was collected
    FaceDown,      // the card is face down
    NotPlayable,   // the move rule refuses the card on this waste card (the card shakes)
    WildOnWaste,   // nothing may be drawn or placed onto a wild waste card
    StockEmpty,    // there is no card to draw
    StockNotEmpty, // extra cards and the end of the game wait for an empty stock
    NothingToUndo, // the log is empty
    NoUndoPrice,   // the level lists no undo price
};

// What the player's stores must take from one operation.
struct StoreChanges {
    int gold = 0;                  // gold earned: collects, task coins, stock cards left
    int combosOfFour = 0;          // the task count reached four (an achievement counter)
    bool usedWildCard = false;     // a wild card was placed (an achievement flag)
    bool boughtExtraStock = false; // extra stock cards were dealt (an achievement flag)
};

// A completed task's award, paid.
struct TaskAwardPaid {
    InGameTask::Award award;
    std::vector<StockCard> cards; // the awarded stock cards, in the order they went in
    std::vector<int> indices;     // the stock index each went in at, in that order
    int nextTaskId = 0;           // the task drawn after it
};

// One stock card left at a win, top card first.
struct LeftStockCard {
    StockCard card;
    int place = 0;  // 1 for the top card
    int coins = 0;  // place × the level's coins, twice for a wild card
    int points = 0; // its points (0 on a challenge level)
};

// The end of a won game.
struct WinOutcome {
    bool challenge = false;
    int score = 0;      // the score before the stock cards left
    int finalScore = 0; // with their points (a challenge level: the same as score)
    int stars = 0;      // of the final score (0 on a challenge level)
    std::vector<LeftStockCard> left;
    bool goalsMet = false; // a challenge level: every goal is met, so the challenge is won
    int goalAward = 0;     // a challenge level: the gold of all its goals
    int coins = 0;         // every coin of the game, the stock cards left included
};

struct StartResult {
    Refusal refused = Refusal::None;
    std::vector<int> opened; // ids of the layout cards that turned face up
    StockCard startCard;     // the start card as it lands on the waste
};

struct CollectResult {
    Refusal refused = Refusal::None;
    int layoutIndex = -1;
    int cardId = 0;
    int points = 0;             // the combo step's points
    int combo = 0;              // the combo after the collect
    int coins = 0;              // coins for the collect
    std::vector<int> lostCover; // ids of the cards it lay on
    std::vector<int> opened;    // ids of the cards that turned face up
    InGameTask::Step task;
    std::optional<TaskAwardPaid> taskAward;
    std::vector<int> goalsFed; // ids of the goals the card was fed to
    bool goalsCompleted = false;
    std::optional<WinOutcome> win;
    StoreChanges store;
};

struct DrawResult {
    Refusal refused = Refusal::None;
    StockCard card;          // the card as it lands (after the help)
    bool helped = false;     // the stock help changed its rank and suit
    std::vector<int> missed; // ids of the face-up cards that could have been collected
    int deadDraws = 0;
    bool logged = false; // false for the start card
    int taskMarkersEmptied = 0;
    bool stockOut = false;        // the stock is empty now
    bool stockOutButtons = false; // and the end button and the extra cards are offered
};

struct WildResult {
    Refusal refused = Refusal::None;
    StoreChanges store;
};

struct ExtraStockResult {
    Refusal refused = Refusal::None;
    std::vector<StockCard> cards; // the new stock, bottom first
    StoreChanges store;
};

struct UndoResult {
    Refusal refused = Refusal::None;
    bool collect = false; // a collect was taken back, else a draw
    // A collect: the card back in the layout, face up, and the cards it covers again.
    int layoutIndex = -1;
    int cardId = 0;
    std::vector<int> closed; // ids of the cards that got it back as a cover
    int points = 0;          // points taken off the score
    bool taskMarkerEmptied = false;
    // A draw: the card back on top of the stock, face down.
    StockCard card;
    std::vector<int> taskSuitsRefilled;
    int paid = 0;      // the price of this undo
    int nextPrice = 0; // the price of the next one
};

struct EndResult {
    Refusal refused = Refusal::None;
    bool challenge = false;
    int coins = 0; // every coin of the game, for the end dialogs
};
