/*
 * Gathers figures on one level by running two players over its numbered deals. evaluate() first
 * lets GoodPlayer play deals 0 to botDeals - 1 through the real CardGame, then has Solver search
 * deals 0 to solverDeals - 1. Both fetch their deals from labDeal by level and number and add to
 * the counters in LevelFigures. The score lists are sorted at the end, which percentile() relies
 * on.
 */
#include "tools/level-lab/Evaluation.h"

#include "game/WinScore.h"
#include "game/model/CardGame.h"
#include "tools/level-lab/GoodPlayer.h"
#include "tools/level-lab/LabDeals.h"
#include "tools/level-lab/Solver.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on the steady clock, which a change of the system time does not disturb.
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Plays deal k with the bot; false with `error` set when the game refused a move the bot
// chose from what it saw.
bool playOut(const LabLevel& level, int k, BotFigures& bot, std::string& error) {
    LabDeal dealt = labDeal(level, k);
    CardGame game(level.rules, std::move(dealt.deal), std::move(dealt.random));
    game.start();
    GoodPlayer player;
    while (!game.over()) {
        // The bot is handed viewOf(game), not the game itself.
        const GoodPlayer::Move move = player.choose(viewOf(game));
        Refusal refused = Refusal::None;
        switch (move.kind) {
        case GoodPlayer::Move::Collect:
            refused = game.collect(move.layoutIndex).refused;
            break;
        case GoodPlayer::Move::Draw:
            refused = game.draw().refused;
            break;
        case GoodPlayer::Move::End:
            refused = game.end().refused;
            break;
        }
        // Counted before the refusal is looked at, so a refused move is in `moves` although its
        // game never reaches `games`.
        ++bot.moves;
        if (refused != Refusal::None) {
            error = "deal " + std::to_string(k) + ": the game refused the bot's move";
            return false;
        }
    }
    ++bot.games;
    int stars = 0;
    if (game.won()) {
        ++bot.wins;
        bot.challengeWins += level.rules.challenge && game.goals().allMet() ? 1 : 0;
        bot.winningScores.push_back(game.score().score());
        stars = level.rules.challenge ? 0 : starsForScore(game.score().score(), level.rules.stars);
    }
    // Each finished game adds to exactly one slot, so the slots sum to `games`. Slot 0 holds
    // losses and also every challenge game, won or not.
    ++bot.stars[static_cast<std::size_t>(stars)];
    return true;
}

void solve(const LabLevel& level, int k, const EvaluationOptions& options, SolverFigures& solver) {
    const LabDeal dealt = labDeal(level, k);
    Solver::Options decide;
    decide.bestScore = false;
    const Clock::time_point start = Clock::now();
    const Solver::Result decided = Solver::solve(level.rules, dealt.deal, decide);
    const double decideSeconds = since(start);
    ++solver.deals;
    solver.decideSeconds += decideSeconds;
    // Times the first search alone, while `seconds` also takes in the searches for best score and
    // goals; both lists get one entry per deal.
    solver.decideTimes.push_back(decideSeconds);
    solver.worstDecideSeconds = std::max(solver.worstDecideSeconds, decideSeconds);
    if (!decided.supported || !decided.decided) {
        ++(decided.supported ? solver.undecided : solver.unsupported);
        solver.seconds.push_back(decideSeconds);
        return;
    }
    if (decided.winnable) {
        ++solver.wins;
        // Limits by deal number, not by scores found: with bestDeals 10 and three winnable deals
        // among 0 to 9, three scores are recorded.
        if (options.bestScores && k < options.bestDeals) {
            Solver::Options scoring;
            scoring.scoreStateLimit = options.scoreStateLimit;
            const Solver::Result best = Solver::solve(level.rules, dealt.deal, scoring);
            solver.bestScores.push_back(best.bestScore);
            solver.exactScores += best.scoreExact ? 1 : 0;
        }
        if (level.rules.challenge) {
            Solver::Options goals;
            goals.bestScore = false;
            goals.requireGoals = true;
            // Counted for winnable deals only, so goalWins is measured against those and not
            // against all deals.
            ++solver.goalDeals;
            solver.goalWins += Solver::solve(level.rules, dealt.deal, goals).winnable ? 1 : 0;
        }
    }
    solver.seconds.push_back(since(start));
}

} // namespace

// Share of games with at least n stars, n from 0 to 3. With stars {4, 3, 2, 1} and 10 games, n = 2
// gives (2 + 1) / 10 = 0.3.
double BotFigures::starShare(int n) const {
    int reached = 0;
    for (int s = n; s <= 3; ++s) {
        reached += stars[static_cast<std::size_t>(s)];
    }
    return games > 0 ? double(reached) / games : 0;
}

// Nearest element, without interpolation; the list must be ascending and q between 0 and 1. For
// five values, q = 0.9 gives 0.9 * 4 + 0.5 = 4.1, so index 4.
int percentile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

LevelFigures evaluate(const LabLevel& level, const EvaluationOptions& options) {
    LevelFigures figures;
    // Keeps a pointer, so the level must outlive the returned figures.
    figures.level = &level;
    const Clock::time_point start = Clock::now();
    // The first refused move ends the bot's run, but the solver's deals below are still searched.
    for (int k = 0; k < options.botDeals && figures.error.empty(); ++k) {
        playOut(level, k, figures.bot, figures.error);
    }
    figures.bot.seconds = since(start);
    std::sort(figures.bot.winningScores.begin(), figures.bot.winningScores.end());
    for (int k = 0; k < options.solverDeals; ++k) {
        solve(level, k, options, figures.solver);
    }
    std::sort(figures.solver.bestScores.begin(), figures.solver.bestScores.end());
    return figures;
}
