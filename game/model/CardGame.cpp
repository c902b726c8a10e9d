/*
 * Runs the play of one level as a sequence of operations that return either a refusal or a report.
 * After construction comes start(), then collects, draws and helps until a win or end() sets
 * m_over, after which every operation refuses. A collect or a logged draw pushes one log entry and
 * one waste card, and undo() pops the two as a pair, so both stacks must change together. The
 * entry keeps what is needed to bring goals and task back. drawTop() serves the start card as well
 * as the player's draws, and finish() settles a won game.
 */
#include "game/model/CardGame.h"

#include "game/MoveRule.h"
#include "game/ScoreTables.h"
#include "game/WinScore.h"

#include <algorithm>
#include <utility>

// Members are initialised in declaration order, so m_rules is filled before help, score, task and
// goals read their settings from it. They must not read `rules`, which has been moved from by
// then.
CardGame::CardGame(LevelRules rules, Deal deal, RandomNumbers random)
    : m_rules(std::move(rules)), m_random(std::move(random)), m_layout(std::move(deal.layout)),
      m_stock(std::move(deal.stock)), m_help(m_rules.helpThreshold), m_score(m_rules.coinsPerCombo),
      m_task(m_rules.tasks, m_rules.taskActive(), m_rules.taskCoins, deal.firstTask),
      m_goals(m_rules.challenge, m_rules.goals) {}

// [SECTION] start, collect and draw --------------------------------------------------------

StartResult CardGame::start() {
    StartResult result;
    if (m_started) {
        result.refused = Refusal::GameOver;
        return result;
    }
    m_started = true;
    // Opens cards before the draw, because drawTop() hands the open faces to the stock help.
    result.opened = m_layout.openFree();
    // With an empty stock the waste stays empty too, and collect() keeps refusing with NotStarted
    // until a card has been drawn.
    if (!m_stock.empty()) {
        result.startCard = drawTop(false).card;
    }
    return result;
}

CollectResult CardGame::collect(int layoutIndex) {
    CollectResult result;
    result.layoutIndex = layoutIndex;
    if (m_over) {
        result.refused = Refusal::GameOver;
        return result;
    }
    // Tests the waste rather than m_started: without a waste card there is no face to compare
    // with.
    if (m_waste.empty()) {
        result.refused = Refusal::NotStarted;
        return result;
    }
    if (layoutIndex < 0 || layoutIndex >= static_cast<int>(m_layout.size()) ||
        !m_layout.card(static_cast<std::size_t>(layoutIndex)).inLayout) {
        result.refused = Refusal::NotInLayout;
        return result;
    }
    const LayoutCard& card = m_layout.card(static_cast<std::size_t>(layoutIndex));
    result.cardId = card.id;
    if (!card.faceUp) {
        result.refused = Refusal::FaceDown;
        return result;
    }
    if (!canCollect(card.face, m_waste.face())) {
        result.refused = Refusal::NotPlayable;
        return result;
    }
    // Copied because `card` refers into the layout, which remove() changes before the waste card
    // is built.
    const int face = card.face;
    const int suit = card.suit;

    // The goal state is saved before the card is fed to the goals below, so an undo returns to the
    // state ahead of this collect.
    CollectEntry entry;
    entry.layoutIndex = layoutIndex;
    entry.cardId = card.id;
    entry.goalProgress = m_goals.progress();
    entry.goalsComplete = m_goals.complete();

    const ComboScore::Gain gain = m_score.collect();
    result.points = gain.points;
    result.combo = gain.combo;
    result.coins = gain.coins;
    result.store.gold += gain.coins;
    entry.points = gain.points;
    entry.coins = gain.coins;

    result.task = m_task.collect(suit);
    if (result.task.comboOfFour) {
        ++result.store.combosOfFour;
    }
    // Paid before the win check further down, so stock cards awarded by the last layout card still
    // count as cards left.
    if (result.task.award) {
        payTaskAward(*result.task.award, result);
    }
    // A card that completes the task is not marked as counted: payTaskAward() has already moved on
    // to the next task, so an undo must not take a marker from that one. The paid award stays
    // paid.
    entry.taskCounted = result.task.counted && !result.task.award;

    const ChallengeGoals::Feeding feeding = m_goals.feed(face, suit);
    result.goalsFed = feeding.fed;
    result.goalsCompleted = feeding.completedAll;

    LayoutCards::Removal removal = m_layout.remove(static_cast<std::size_t>(layoutIndex));
    // Copied into the entry first, since the next line moves the list away.
    entry.lostCover = removal.lostCover;
    result.lostCover = std::move(removal.lostCover);
    result.opened = std::move(removal.opened);
    m_log.push(std::move(entry));

    WasteCard onWaste;
    onWaste.source = WasteCard::Layout;
    onWaste.face = face;
    onWaste.suit = suit;
    onWaste.layoutIndex = layoutIndex;
    m_waste.push(onWaste);
    m_help.collected();

    if (m_layout.empty()) {
        result.win = finish();
        // finish() adds these coins to the game's own total; here they also join the gold the
        // caller is told to store. The goal award is reported separately in win.goalAward.
        for (const LeftStockCard& left : result.win->left) {
            result.store.gold += left.coins;
        }
    }
    return result;
}

DrawResult CardGame::draw() {
    DrawResult result;
    if (m_over) {
        result.refused = Refusal::GameOver;
    } else if (!m_started) {
        result.refused = Refusal::NotStarted;
    } else if (m_stock.empty()) {
        result.refused = Refusal::StockEmpty;
    } else if (m_waste.wild()) {
        result.refused = Refusal::WildOnWaste;
    } else {
        // The waste is empty here when the game started without stock and cards were bought since.
        // That first card then acts as the start card and is not logged.
        result = drawTop(!m_waste.empty());
    }
    return result;
}

// Moves the top stock card to the waste and ends the current runs. Callers check beforehand that
// the stock is not empty.
DrawResult CardGame::drawTop(bool logged) {
    DrawResult result;
    result.logged = logged;
    const std::vector<int> faceUp = m_layout.faceUpFaces();
    // Missed moves are judged against the old waste card, so this must run before the push below.
    // A start card has nothing to miss and is not counted as a draw.
    if (!m_waste.empty()) {
        for (const int index : playableIndices()) {
            result.missed.push_back(m_layout.card(static_cast<std::size_t>(index)).id);
        }
        m_help.countDraw(!result.missed.empty());
    }
    result.deadDraws = m_help.deadDraws();

    StockCard card = m_stock.takeTop();
    // Asked after countDraw(), so the draw in progress already counts towards the help. The
    // changed face and suit are written into the card itself, so log, waste and report agree, and
    // an undo puts the changed card back on the stock.
    if (m_help.applies(card.face, faceUp)) {
        card.face = StockHelp::helpedFace(faceUp, card.helpRoll);
        card.suit = card.helpSuit;
        result.helped = true;
    }
    result.card = card;

    // Saves task suits and goal progress before they are cleared below. No completed mark is
    // needed, because breaking runs does not change it.
    if (logged) {
        DrawEntry entry;
        entry.card = card;
        entry.taskSuits = m_task.suits();
        entry.goalProgress = m_goals.progress();
        m_log.push(std::move(entry));
    }
    WasteCard onWaste;
    onWaste.source = WasteCard::Stock;
    onWaste.face = card.face;
    onWaste.suit = card.suit;
    onWaste.stockCard = card;
    m_waste.push(onWaste);

    result.stockOut = m_stock.empty();
    result.stockOutButtons = result.stockOut && m_rules.stockOutButtons();
    // Read before clear(), or the count of emptied markers would be lost.
    result.taskMarkersEmptied = static_cast<int>(m_task.suits().size());
    m_task.clear();
    m_score.endRun();
    m_goals.breakRuns();
    return result;
}

// Pays a finished task at once, as coins or as cards dealt into the stock, then sets up the next
// task. Combo coins are booked apart from this, in collect().
void CardGame::payTaskAward(const InGameTask::Award& award, CollectResult& result) {
    TaskAwardPaid paid;
    paid.award = award;
    if (award.kind == TaskRow::Coins) {
        m_score.addCoins(award.coins);
        result.store.gold += award.coins;
    } else {
        for (int k = 0; k < award.cards; ++k) {
            paid.cards.push_back(
                dealStockCard(m_random, award.kind == TaskRow::WildCards ? Wild : 0));
        }
        paid.indices = m_stock.insertAward(paid.cards);
    }
    // The id below must be read after this call to name the new task. Moving the call ahead of the
    // dealing would change which random numbers the cards and the task get.
    m_task.next(m_random());
    paid.nextTaskId = m_task.current().id;
    result.taskAward = std::move(paid);
}

// Closes a won game and values each stock card left; the cards stay in the stock. win.score is
// taken before the bonuses and win.finalScore after them, so the stars count the stock points.
WinOutcome CardGame::finish() {
    m_over = true;
    m_won = true;
    WinOutcome win;
    win.challenge = m_rules.challenge;
    win.score = m_score.score();
    const int left = m_stock.size();
    for (int k = 1; k <= left; ++k) {
        LeftStockCard card;
        // k = 1 is the top card. With three cards left, 10 coins per place and a wild card in the
        // middle, the coins are 10, 40 and 30; on a normal level the points are 500, 1000 and
        // 1500.
        card.card = m_stock.cards()[static_cast<std::size_t>(left - k)];
        card.place = k;
        card.coins = leftStockCoins(k, m_rules.coinsPerStockLeft, card.card.wild());
        card.points = m_rules.challenge ? 0 : leftStockPoints(k);
        m_score.addCoins(card.coins);
        m_score.addPoints(card.points);
        win.left.push_back(card);
    }
    win.finalScore = m_score.score();
    if (m_rules.challenge) {
        win.goalsMet = m_goals.allMet();
        win.goalAward = m_goals.award();
    } else {
        win.stars = starsForScore(win.finalScore, m_rules.stars);
    }
    // Read after the loop, so it includes the coins of the cards left.
    win.coins = m_score.coins();
    return win;
}

// [SECTION] helps ---------------------------------------------------------------------------

Refusal CardGame::canPlaceWild() const {
    if (m_over) {
        return Refusal::GameOver;
    }
    if (m_waste.empty()) {
        return Refusal::NotStarted;
    }
    return m_waste.wild() ? Refusal::WildOnWaste : Refusal::None;
}

// Only the waste changes: combo, task and goals carry on through a wild card. draw() refuses while
// it lies on top, so a collect has to cover it. Undoing that collect uncovers it again, and
// further undos are refused until it is covered once more.
WildResult CardGame::placeWild() {
    WildResult result;
    result.refused = canPlaceWild();
    if (result.refused != Refusal::None) {
        return result;
    }
    WasteCard wild;
    wild.source = WasteCard::PlacedWild;
    wild.face = Wild;
    wild.suit = Suit3;
    m_waste.push(wild);
    result.store.usedWildCard = true;
    return result;
}

Refusal CardGame::canAddExtraStock() const {
    if (m_over) {
        return Refusal::GameOver;
    }
    if (!m_started) {
        return Refusal::NotStarted;
    }
    return m_stock.empty() ? Refusal::None : Refusal::StockNotEmpty;
}

ExtraStockResult CardGame::addExtraStock() {
    ExtraStockResult result;
    result.refused = canAddExtraStock();
    if (result.refused != Refusal::None) {
        return result;
    }
    for (int k = 0; k < m_rules.extraStockCards; ++k) {
        result.cards.push_back(dealStockCard(m_random));
    }
    m_stock.add(result.cards);
    result.store.boughtExtraStock = true;
    return result;
}

Refusal CardGame::canUndo() const {
    if (m_over) {
        return Refusal::GameOver;
    }
    // The start card is not logged, so undoing stops there.
    if (m_log.empty() || m_waste.history() == 0) {
        return Refusal::NothingToUndo;
    }
    // A wild waste card was never logged: the newest entry belongs to the card below it.
    if (m_waste.wild()) {
        return Refusal::WildOnWaste;
    }
    return m_rules.undoPrices.empty() ? Refusal::NoUndoPrice : Refusal::None;
}

int CardGame::undoPrice() const {
    if (m_rules.undoPrices.empty()) {
        return 0;
    }
    // m_undos counts undos already made. With prices 0, 100, 200, 300, 400 the first four undos
    // cost 0, 100, 200 and 300, and later ones stay at 300. With two prices the index stops at 1.
    const auto step = std::min<std::size_t>(static_cast<std::size_t>(std::min(m_undos, 3)),
                                            m_rules.undoPrices.size() - 1);
    return std::max(m_rules.undoPrices[step], 0);
}

UndoResult CardGame::undo() {
    UndoResult result;
    result.refused = canUndo();
    if (result.refused != Refusal::None) {
        return result;
    }
    // Read before m_undos goes up, so it is the price canUndo() and undoPrice() were asked about.
    result.paid = undoPrice();
    const Operation operation = m_log.pop();
    m_waste.pop();
    if (const auto* collect = std::get_if<CollectEntry>(&operation)) {
        result.collect = true;
        result.layoutIndex = collect->layoutIndex;
        result.cardId = collect->cardId;
        m_layout.putBack(static_cast<std::size_t>(collect->layoutIndex), collect->lostCover);
        result.closed = collect->lostCover;
        // Otherwise the collect left no marker to remove, as when it completed a task.
        if (collect->taskCounted) {
            m_task.takeBack();
            result.taskMarkerEmptied = true;
        }
        // Only the points are handed back; the coins reported by the collect are not reclaimed
        // here.
        m_score.takeBack(collect->points);
        result.points = collect->points;
        m_goals.restore(collect->goalProgress, collect->goalsComplete);
    } else {
        const auto& draw = std::get<DrawEntry>(operation);
        m_stock.putOnTop(draw.card);
        result.card = draw.card;
        m_task.restore(draw.taskSuits);
        result.taskSuitsRefilled = draw.taskSuits;
        // A draw leaves the completed mark alone, so the present one is passed through.
        m_goals.restore(draw.goalProgress, m_goals.complete());
    }
    m_help.undo();
    ++m_undos;
    result.nextPrice = undoPrice();
    return result;
}

Refusal CardGame::canEnd() const {
    if (m_over) {
        return Refusal::GameOver;
    }
    if (!m_started) {
        return Refusal::NotStarted;
    }
    return m_stock.empty() ? Refusal::None : Refusal::StockNotEmpty;
}

// Ends the game without a win: m_won stays false and no stock bonus arises, as canEnd() requires
// an empty stock. The coins are the total so far, which collects have already reported as gold, so
// they must not be stored again.
EndResult CardGame::end() {
    EndResult result;
    result.refused = canEnd();
    if (result.refused != Refusal::None) {
        return result;
    }
    m_over = true;
    result.challenge = m_rules.challenge;
    result.coins = m_score.coins();
    return result;
}

// [SECTION] state ---------------------------------------------------------------------------

bool CardGame::undoShown() const {
    return !m_over && !m_log.empty() && m_rules.undoOffered() && !m_waste.wild();
}

std::vector<int> CardGame::playableIndices() const {
    std::vector<int> playable;
    // Keeps face() from being asked of an empty waste, as before the start.
    if (m_waste.empty()) {
        return playable;
    }
    for (const int index : m_layout.faceUpIndices()) {
        if (canCollect(m_layout.card(static_cast<std::size_t>(index)).face, m_waste.face())) {
            playable.push_back(index);
        }
    }
    return playable;
}
