#include "tools/level-lab/Solver.h"

#include "game/MoveRule.h"
#include "game/ScoreTables.h"
#include "game/model/CardGame.h"
#include "game/model/ChallengeGoal.h"
#include "game/model/StockHelp.h"
#include "tools/level-lab/RunBound.h"
#include "tools/level-lab/StateSet.h"
#include "tools/level-lab/StateTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

namespace {

constexpr int kMaxCards = 64;
constexpr int kMaxGoals = 3;
constexpr int kGoalBits = 4; // 3 goals of up to 15 steps: the top 12 bits of a key
constexpr int kComboCap = 9; // the tenth and every later collect in a row score alike
constexpr std::int32_t kNoWin = -1;
constexpr std::int16_t kBoundOnly = 0x4000; // a stored value that only bounds the best

struct Position {
    std::uint64_t taken = 0;
    std::uint64_t open = 0;  // cards left with nothing on them (follows from taken)
    int drawn = 0;           // stock cards drawn since the start card
    int waste = 0;           // rank of the waste card
    int dead = 0;            // dead draws in a row, capped at the help's threshold
    int combo = 0;           // collects in a row, capped at kComboCap
    std::uint32_t goals = 0; // kGoalBits of progress per goal
};

class Search {
public:
    Search(const LevelRules& rules, const Deal& deal, const Solver::Options& options,
           Solver::Result& result);

    // Every line, until one wins or none can.
    bool decide(const Position& at, std::vector<Solver::Move>& line);
    // The most points still to come from `at` when more than `need`; otherwise a value of
    // at most `need` that bounds them. kNoWin when no line wins from here.
    std::int32_t best(const Position& at, std::int32_t need);
    [[nodiscard]] std::vector<Solver::Move> bestLine(Position at);
    [[nodiscard]] Position start() const { return m_start; }
    [[nodiscard]] bool scoreAborted() const { return m_scoreAborted; }
    [[nodiscard]] bool decideAborted() const { return m_decideAborted; }
    [[nodiscard]] std::size_t decideStates() const { return m_failed.size(); }
    [[nodiscard]] std::size_t scoreStates() const { return m_scores.size(); }

private:
    [[nodiscard]] std::uint64_t openCards(std::uint64_t taken) const;
    // Cards that a collect of `card` opens: those it lies on with nothing else left on them.
    [[nodiscard]] std::uint64_t opensWhenTaken(std::uint64_t taken, int card) const;
    [[nodiscard]] std::uint64_t playable(std::uint64_t open, int waste) const;
    [[nodiscard]] std::vector<int> openFaces(std::uint64_t open) const;
    [[nodiscard]] Position afterCollect(const Position& at, int card) const;
    [[nodiscard]] Position afterDraw(const Position& at, std::uint64_t open) const;
    [[nodiscard]] bool goalsMet(std::uint32_t goals) const;
    // False when some goal can no longer be met with the cards left.
    [[nodiscard]] bool goalsReachable(const Position& at) const;
    // What the cards left still need: no line wins when they need more runs (or more stock
    // helps) than the stock has draws left.
    struct Prospect {
        bool hopeless = false;
        int cards = 0;       // cards left
        int runsToStart = 0; // further runs (each after a draw) at least
    };
    // `withRuns`: also count the further runs (for the score's bound) where they cannot
    // make the position hopeless.
    [[nodiscard]] Prospect prospect(const Position& at, bool withRuns) const;
    // No line from here scores more points than this.
    [[nodiscard]] std::int32_t upperBound(const Position& at, const Prospect& prospect) const;
    struct Order {
        std::array<int, kMaxCards> cards{};
        int count = 0;
        [[nodiscard]] const int* begin() const { return cards.data(); }
        [[nodiscard]] const int* end() const { return cards.data() + count; }
    };
    [[nodiscard]] Order collectOrder(std::uint64_t taken, std::uint64_t open,
                                     std::uint64_t moves) const;
    [[nodiscard]] StateTable::Key key(const Position& at, bool withCombo) const;
    [[nodiscard]] int wasteClass(const Position& at) const;

    int m_cards = 0;
    std::uint64_t m_all = 0;
    std::array<int, kMaxCards> m_face{};
    std::array<int, kMaxCards> m_suit{};
    std::array<std::uint64_t, kMaxCards> m_coveredBy{};
    std::array<std::uint64_t, kMaxCards> m_liesOn{}; // the cards each card covers
    std::array<std::uint64_t, 15> m_rank{};          // cards of each rank
    std::vector<StockCard> m_draws;                  // the stock after the start card, top first
    std::vector<RankCounts> m_stockRanks;            // ranks of the draws from k on, for every k
    int m_threshold = 1;
    bool m_stockPoints = true; // a challenge level's stock cards left pay coins, no points
    bool m_goals = false;
    std::vector<std::vector<GoalStep>> m_goalSteps;
    std::vector<std::vector<std::uint64_t>> m_goalCards; // the cards each step accepts
    Position m_start;
    std::size_t m_scoreLimit = 0;
    bool m_scoreAborted = false;
    std::size_t m_decideLimit = 0;
    bool m_decideAborted = false;
    StateSet m_failed;   // states from which no line wins
    StateTable m_scores; // best points still to come, and the move that reaches them
};

Search::Search(const LevelRules& rules, const Deal& deal, const Solver::Options& options,
               Solver::Result& result)
    : m_threshold(std::max(rules.helpThreshold, 0)), m_stockPoints(!rules.challenge),
      m_goals(options.requireGoals && rules.challenge), m_scoreLimit(options.scoreStateLimit),
      m_decideLimit(options.decideStateLimit) {
    // The position after the start, as the game itself reaches it.
    LevelRules plain = rules;
    plain.levelTwoUnlocked = false; // no task: its awards are not part of a fixed deal
    CardGame game(plain, deal, [] { return 0; });
    game.start();

    const LayoutCards& layout = game.layout();
    m_cards = static_cast<int>(layout.size());
    if (m_cards > kMaxCards) {
        result.supported = false;
        result.unsupported = "more than 64 layout cards";
        return;
    }
    std::map<int, int> indexOfId;
    for (int i = 0; i < m_cards; ++i) {
        if (!indexOfId.emplace(layout.card(static_cast<std::size_t>(i)).id, i).second) {
            result.supported = false;
            result.unsupported = "two layout cards share an id";
            return;
        }
    }
    m_all = m_cards == 64 ? ~0ULL : (1ULL << m_cards) - 1;
    for (int i = 0; i < m_cards; ++i) {
        const LayoutCard& card = layout.card(static_cast<std::size_t>(i));
        m_face[i] = card.face;
        m_suit[i] = card.suit;
        m_rank[static_cast<std::size_t>(card.face)] |= 1ULL << i;
        std::vector<int> covers = card.covers;
        std::sort(covers.begin(), covers.end());
        const bool repeats = std::adjacent_find(covers.begin(), covers.end()) != covers.end();
        for (const int id : covers) {
            const auto found = indexOfId.find(id);
            // A cover that no card of the layout removes (or one listed twice) keeps the
            // card shut for good: it lies under itself.
            m_coveredBy[i] |= found != indexOfId.end() ? 1ULL << found->second : 1ULL << i;
        }
        if (repeats) {
            m_coveredBy[i] |= 1ULL << i;
        }
    }
    for (int i = 0; i < m_cards; ++i) {
        for (std::uint64_t above = m_coveredBy[i] & ~(1ULL << i); above != 0; above &= above - 1) {
            m_liesOn[static_cast<std::size_t>(std::countr_zero(above))] |= 1ULL << i;
        }
    }
    const std::vector<StockCard>& stock = game.stock().cards();
    m_draws.assign(stock.rbegin(), stock.rend());
    m_stockRanks.assign(m_draws.size() + 1, RankCounts{});
    for (std::size_t k = m_draws.size(); k-- > 0;) {
        m_stockRanks[k] = m_stockRanks[k + 1];
        if (isRankFace(m_draws[k].face)) {
            ++m_stockRanks[k][static_cast<std::size_t>(m_draws[k].face)];
        }
    }
    if (m_draws.size() > 127 || m_threshold > 15) {
        result.supported = false;
        result.unsupported = "a stock of more than 127 cards or a help threshold above 15";
        return;
    }

    if (m_goals) {
        if (rules.goals.size() > kMaxGoals) {
            result.supported = false;
            result.unsupported = "more than three challenge goals";
            return;
        }
        for (const ChallengeGoal& goal : rules.goals) {
            if (goal.steps().size() >= (1u << kGoalBits)) {
                result.supported = false;
                result.unsupported = "a challenge goal of fifteen steps or more";
                return;
            }
            m_goalSteps.push_back(goal.steps());
            std::vector<std::uint64_t> accepted;
            for (const GoalStep& step : goal.steps()) {
                std::uint64_t cards = 0;
                for (int i = 0; i < m_cards; ++i) {
                    if (step.accepts(m_face[static_cast<std::size_t>(i)],
                                     m_suit[static_cast<std::size_t>(i)])) {
                        cards |= 1ULL << i;
                    }
                }
                accepted.push_back(cards);
            }
            m_goalCards.push_back(std::move(accepted));
        }
    }
    m_start.open = openCards(0);
    m_start.waste = game.wasteFace();
    m_start.dead = std::min(game.stockHelp().deadDraws(), m_threshold);
}

StateTable::Key Search::key(const Position& at, bool withCombo) const {
    std::uint32_t rest = static_cast<std::uint32_t>(at.drawn) |
                         static_cast<std::uint32_t>(wasteClass(at)) << 7 |
                         static_cast<std::uint32_t>(at.dead) << 12;
    if (withCombo) {
        rest |= static_cast<std::uint32_t>(at.combo) << 16;
    }
    rest |= at.goals << 20;
    return {at.taken, rest};
}

int Search::wasteClass(const Position& at) const {
    // The waste rank matters only through the cards left of its two neighbouring ranks:
    // ranks with the same neighbours left play alike from here on.
    if (!isRankFace(at.waste)) {
        return at.waste; // a wild card (or none) stands for itself
    }
    const std::uint64_t left = m_all & ~at.taken;
    const int lower = lowerNeighbour(at.waste);
    const int upper = upperNeighbour(at.waste);
    const bool hasLower = (m_rank[static_cast<std::size_t>(lower)] & left) != 0;
    const bool hasUpper = (m_rank[static_cast<std::size_t>(upper)] & left) != 0;
    if (hasLower && hasUpper) {
        return at.waste;
    }
    if (hasLower || hasUpper) {
        return 16 + (hasLower ? lower : upper);
    }
    return 31;
}

std::uint64_t Search::openCards(std::uint64_t taken) const {
    std::uint64_t open = 0;
    for (std::uint64_t left = m_all & ~taken; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        if ((m_coveredBy[i] & ~taken) == 0) {
            open |= 1ULL << i;
        }
    }
    return open;
}

std::uint64_t Search::opensWhenTaken(std::uint64_t taken, int card) const {
    const std::uint64_t after = taken | 1ULL << card;
    std::uint64_t opened = 0;
    for (std::uint64_t under = m_liesOn[static_cast<std::size_t>(card)] & ~taken; under != 0;
         under &= under - 1) {
        const int i = std::countr_zero(under);
        if ((m_coveredBy[static_cast<std::size_t>(i)] & ~after) == 0) {
            opened |= 1ULL << i;
        }
    }
    return opened;
}

std::uint64_t Search::playable(std::uint64_t open, int waste) const {
    if (waste == Wild) {
        return open;
    }
    if (!isRankFace(waste)) {
        return 0;
    }
    return open & (m_rank[static_cast<std::size_t>(lowerNeighbour(waste))] |
                   m_rank[static_cast<std::size_t>(upperNeighbour(waste))]);
}

std::vector<int> Search::openFaces(std::uint64_t open) const {
    std::vector<int> faces;
    for (; open != 0; open &= open - 1) {
        faces.push_back(m_face[std::countr_zero(open)]);
    }
    return faces;
}

Search::Prospect Search::prospect(const Position& at, bool withRuns) const {
    RankCounts left{};
    RankCounts before{}; // the cards left, and every card that could precede one
    int cards = 0;
    for (std::size_t r = 1; r <= 13; ++r) {
        left[r] = std::popcount(m_rank[r] & ~at.taken);
        before[r] = left[r] + m_stockRanks[static_cast<std::size_t>(at.drawn)][r];
        cards += left[r];
    }
    int free = 0; // cards that need no predecessor
    if (at.waste == Wild) {
        free = 1;
    } else if (isRankFace(at.waste)) {
        ++before[static_cast<std::size_t>(at.waste)];
    }
    Prospect prospect;
    prospect.cards = cards;
    if (m_goals && !goalsReachable(at)) {
        prospect.hopeless = true;
        return prospect;
    }
    const int draws = static_cast<int>(m_draws.size()) - at.drawn;
    // Each stock help needs the threshold's dead draws in a row; the cards it turns into a
    // playable rank are the only starts the stock's own ranks do not give.
    const int helps = m_threshold > 0 ? (draws + at.dead) / m_threshold : draws;
    if (cards > helps + free && unmatchedCards(left, before) > helps + free) {
        prospect.hopeless = true;
        return prospect;
    }
    if (!withRuns && cards - free <= draws) {
        return prospect; // too few cards left to need more runs than there are draws
    }
    // Without the stock's ranks: each card no card left can precede starts a run of its own,
    // and every such run costs a draw.
    RankCounts layout = left;
    if (isRankFace(at.waste)) {
        ++layout[static_cast<std::size_t>(at.waste)];
    }
    prospect.runsToStart = std::max(unmatchedCards(left, layout) - free, 0);
    prospect.hopeless = prospect.runsToStart > draws;
    return prospect;
}

std::int32_t Search::upperBound(const Position& at, const Prospect& prospect) const {
    // The cards left score most in as few runs as they allow, all but one card per further
    // run in a single long run: the run at hand (which goes on from its combo) or, should it
    // end at once, the first further one (which starts from none).
    const int draws = static_cast<int>(m_draws.size()) - at.drawn;
    const int further = prospect.runsToStart;
    const int cards = prospect.cards;
    std::int32_t goOn = 100 * further;
    for (int j = 1; j <= cards - further; ++j) {
        goOn += gameComboPoints(at.combo + j);
    }
    std::int32_t startAgain = 0;
    if (further >= 1) {
        startAgain = 100 * (further - 1);
        for (int j = 1; j <= cards - further + 1; ++j) {
            startAgain += gameComboPoints(j);
        }
    }
    std::int32_t points = std::max(goOn, startAgain);
    if (m_stockPoints) {
        points += leftStockBonus(draws - further);
    }
    return points;
}

bool Search::goalsReachable(const Position& at) const {
    // A goal not yet met needs, for each of its steps still to come, some card left that the
    // step accepts (a restart needs them all, so this much at least).
    for (std::size_t g = 0; g < m_goalCards.size(); ++g) {
        const auto progress = static_cast<std::size_t>((at.goals >> (kGoalBits * g)) & 0xF);
        for (std::size_t step = progress; step < m_goalCards[g].size(); ++step) {
            if ((m_goalCards[g][step] & ~at.taken) == 0) {
                return false;
            }
        }
    }
    return true;
}

bool Search::goalsMet(std::uint32_t goals) const {
    for (std::size_t g = 0; g < m_goalSteps.size(); ++g) {
        const auto progress = static_cast<std::size_t>((goals >> (kGoalBits * g)) & 0xF);
        if (progress < m_goalSteps[g].size()) {
            return false;
        }
    }
    return true;
}

Position Search::afterCollect(const Position& at, int card) const {
    Position next = at;
    next.open = (at.open & ~(1ULL << card)) | opensWhenTaken(at.taken, card);
    next.taken |= 1ULL << card;
    next.waste = m_face[card];
    next.dead = 0;
    next.combo = std::min(at.combo + 1, kComboCap);
    if (m_goals && !goalsMet(at.goals)) {
        std::uint32_t goals = 0;
        for (std::size_t g = 0; g < m_goalSteps.size(); ++g) {
            const int progress = static_cast<int>((at.goals >> (kGoalBits * g)) & 0xF);
            const int advanced =
                ChallengeGoal::advance(m_goalSteps[g], progress, m_face[card], m_suit[card]);
            goals |= static_cast<std::uint32_t>(advanced) << (kGoalBits * g);
        }
        next.goals = goals;
    }
    return next;
}

Position Search::afterDraw(const Position& at, std::uint64_t open) const {
    Position next = at;
    const bool missed = playable(open, at.waste) != 0;
    next.dead = missed ? 0 : std::min(at.dead + 1, m_threshold);
    const StockCard& card = m_draws[static_cast<std::size_t>(at.drawn)];
    next.waste = card.face;
    if (next.dead >= m_threshold) {
        const std::vector<int> faces = openFaces(open);
        if (!offersMove(card.face, faces)) {
            next.waste = StockHelp::helpedFace(faces, card.helpRoll);
        }
    }
    next.drawn = at.drawn + 1;
    next.combo = 0;
    if (m_goals && !goalsMet(at.goals)) {
        std::uint32_t goals = 0;
        for (std::size_t g = 0; g < m_goalSteps.size(); ++g) {
            const auto progress = (at.goals >> (kGoalBits * g)) & 0xF;
            if (progress >= m_goalSteps[g].size()) {
                goals |= progress << (kGoalBits * g);
            }
        }
        next.goals = goals;
    }
    return next;
}

Search::Order Search::collectOrder(std::uint64_t taken, std::uint64_t openMask,
                                   std::uint64_t moves) const {
    // Cards that open the most cards first: a winning line is usually found at once.
    Order order;
    std::array<int, kMaxCards> rank{};
    for (; moves != 0; moves &= moves - 1) {
        const int card = std::countr_zero(moves);
        // Cards it opens, then the moves it leaves on the waste.
        const std::uint64_t opened = opensWhenTaken(taken, card);
        const std::uint64_t openAfter = (openMask & ~(1ULL << card)) | opened;
        const int opens =
            8 * std::popcount(opened) + std::popcount(playable(openAfter, m_face[card]));
        int at = order.count++;
        for (; at > 0 && rank[static_cast<std::size_t>(at - 1)] < opens; --at) {
            order.cards[static_cast<std::size_t>(at)] =
                order.cards[static_cast<std::size_t>(at - 1)];
            rank[static_cast<std::size_t>(at)] = rank[static_cast<std::size_t>(at - 1)];
        }
        order.cards[static_cast<std::size_t>(at)] = card;
        rank[static_cast<std::size_t>(at)] = opens;
    }
    return order;
}

bool Search::decide(const Position& at, std::vector<Solver::Move>& line) {
    if (at.taken == m_all) {
        return !m_goals || goalsMet(at.goals);
    }
    const StateTable::Key k = key(at, false);
    if (prospect(at, false).hopeless || m_failed.contains(k)) {
        return false;
    }
    if (m_failed.size() >= m_decideLimit) {
        m_decideAborted = true;
        return false;
    }
    const std::uint64_t open = at.open;
    for (const int card : collectOrder(at.taken, open, playable(open, at.waste))) {
        if (decide(afterCollect(at, card), line)) {
            line.push_back({Solver::Move::Collect, card});
            return true;
        }
    }
    if (at.drawn < static_cast<int>(m_draws.size()) && at.waste != Wild) {
        if (decide(afterDraw(at, open), line)) {
            line.push_back({Solver::Move::Draw, -1});
            return true;
        }
    }
    if (!m_decideAborted) {
        m_failed.insert(k); // an unfinished subtree proves nothing
    }
    return false;
}

std::int32_t Search::best(const Position& at, std::int32_t need) {
    if (at.taken == m_all) {
        if (m_goals && !goalsMet(at.goals)) {
            return kNoWin;
        }
        return m_stockPoints ? leftStockBonus(static_cast<int>(m_draws.size()) - at.drawn) : 0;
    }
    const Prospect outlook = prospect(at, true);
    if (outlook.hopeless || m_failed.contains(key(at, false))) {
        return kNoWin;
    }
    const StateTable::Key k = key(at, true);
    const StateTable::Entry* known = m_scores.find(k);
    if (known != nullptr && ((known->move & kBoundOnly) == 0 || known->value <= need)) {
        return known->value;
    }
    const std::int32_t bound = upperBound(at, outlook);
    if (bound <= need) {
        return bound; // nothing here beats what the caller has
    }
    if (m_scores.size() >= m_scoreLimit) {
        m_scoreAborted = true;
        return kNoWin;
    }
    std::int32_t top = kNoWin;
    std::int16_t move = -1;
    const std::uint64_t open = at.open;
    for (const int card : collectOrder(at.taken, open, playable(open, at.waste))) {
        const std::int32_t gain = gameComboPoints(at.combo + 1);
        const std::int32_t rest = best(afterCollect(at, card), std::max(need, top) - gain);
        if (rest != kNoWin && rest + gain > top) {
            top = rest + gain;
            move = static_cast<std::int16_t>(card);
        }
    }
    if (at.drawn < static_cast<int>(m_draws.size()) && at.waste != Wild) {
        const std::int32_t rest = best(afterDraw(at, open), std::max(need, top));
        if (rest != kNoWin && rest > top) {
            top = rest;
            move = kMaxCards; // the draw
        }
    }
    if (m_scoreAborted) {
        return kNoWin; // an unfinished subtree proves nothing
    }
    if (top == kNoWin) {
        m_failed.insert(key(at, false));
        return kNoWin;
    }
    // Above `need` the value is exact; at or below it, it only bounds what is left here.
    m_scores.put(k, top, static_cast<std::int16_t>(top > need ? move : move | kBoundOnly));
    return top;
}

std::vector<Solver::Move> Search::bestLine(Position at) {
    std::vector<Solver::Move> line;
    while (at.taken != m_all) {
        const StateTable::Entry* entry = m_scores.find(key(at, true));
        if (entry == nullptr || entry->value == kNoWin || (entry->move & kBoundOnly) != 0) {
            break;
        }
        if (entry->move == kMaxCards) {
            line.push_back({Solver::Move::Draw, -1});
            at = afterDraw(at, at.open);
        } else {
            line.push_back({Solver::Move::Collect, entry->move});
            at = afterCollect(at, entry->move);
        }
    }
    return line;
}

} // namespace

Solver::Result Solver::solve(const LevelRules& rules, const Deal& deal, const Options& options) {
    Result result;
    Search search(rules, deal, options, result);
    if (!result.supported) {
        return result;
    }
    std::vector<Move> line;
    result.winnable = search.decide(search.start(), line);
    result.decideStates = search.decideStates();
    if (search.decideAborted()) {
        result.decided = false;
        result.winnable = false;
        return result;
    }
    std::reverse(line.begin(), line.end());
    result.line = std::move(line);
    if (result.winnable && options.bestScore) {
        // Any line that beats the one found scores more than that line.
        const std::int32_t found = replay(rules, deal, result.line);
        const std::int32_t best = search.best(search.start(), found - 1);
        result.scoreStates = search.scoreStates();
        if (!search.scoreAborted() && best != kNoWin) {
            result.bestScore = best;
            result.scoreExact = true;
            result.line = search.bestLine(search.start());
        }
    }
    if (result.winnable && !result.scoreExact) {
        result.bestScore = replay(rules, deal, result.line);
    }
    return result;
}

int Solver::replay(const LevelRules& rules, const Deal& deal, const std::vector<Move>& line) {
    LevelRules plain = rules;
    plain.levelTwoUnlocked = false;
    CardGame game(plain, deal, [] { return 0; });
    game.start();
    for (const Move& move : line) {
        const Refusal refused = move.kind == Move::Collect ? game.collect(move.layoutIndex).refused
                                                           : game.draw().refused;
        if (refused != Refusal::None) {
            return -1;
        }
    }
    return game.won() ? game.score().score() : -1;
}
