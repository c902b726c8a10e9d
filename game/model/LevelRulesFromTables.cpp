/*
 * Gathers one level's section row, challenge goals and task rows into a single set of plain rules,
 * so that play needs no table access. The section row is looked up first, and a missing one ends
 * the work with no result. Fields not assigned here, such as the extra stock count, keep their
 * defaults.
 */
#include "game/model/LevelRulesFromTables.h"

#include "data/swCsvMgr.h"

namespace {

constexpr int kTaskRows = 3;

std::vector<int> ints(const std::vector<std::int32_t>& values) {
    return {values.begin(), values.end()};
}

// A list holding just a 0 counts as no goals, the same as an empty one.
bool namesGoals(const std::vector<std::int32_t>& ids) {
    return !(ids.empty() || (ids.size() == 1 && ids[0] == 0));
}

ChallengeGoal goalFromTable(const swCsvchallenge& table, int id) {
    const std::vector<std::int32_t> faces = table.Getfaces(id);
    const std::vector<std::int32_t> suits = table.Getsuits(id);
    const std::vector<std::int32_t> colours = table.Getcolors(id);
    std::vector<GoalStep> steps;
    // The rank list sets the number of steps: three ranks with one suit give three steps, the last
    // two open to any suit, while surplus suits are ignored.
    for (std::size_t n = 0; n < faces.size(); ++n) {
        // A short suit or colour list (a table fault) accepts any card there.
        steps.push_back(
            {faces[n], n < suits.size() ? suits[n] : 0, n < colours.size() ? colours[n] : 0});
    }
    return {id, std::move(steps), table.Getaward(id)};
}

} // namespace

std::optional<LevelRules> levelRulesFromTables(const swCsvMgr& tables, int section,
                                               bool levelTwoUnlocked, bool levelThreeUnlocked,
                                               std::optional<int> stockCount) {
    const swCsvsectionRecord* row = tables.GetCsvsection()->GetByID(section);
    if (row == nullptr) {
        return std::nullopt;
    }
    LevelRules rules;
    rules.section = section;
    rules.coinsPerCombo = row->pokergold;
    rules.coinsPerStockLeft = row->poolpoker;
    rules.taskCoins = row->combonum;
    rules.helpThreshold = row->numprobability;
    // A given 0 also replaces the row's count; only an absent value falls back to it.
    rules.stockCount = stockCount.value_or(row->pokernum);
    rules.startFace = row->startpoker;
    rules.stars = ints(row->stars);
    rules.undoPrices = ints(row->undoprice);
    rules.challenge = namesGoals(row->ChallengeID);
    if (rules.challenge) {
        for (const std::int32_t id : row->ChallengeID) {
            rules.goals.push_back(goalFromTable(*tables.GetCsvchallenge(), id));
        }
    }
    const swCsvtask& tasks = *tables.GetCsvtask();
    // Table ids start at 1 but the vector at 0, so the task with id 1 is tasks[0].
    for (int id = 1; id <= kTaskRows; ++id) {
        rules.tasks.push_back({id, tasks.Getcombo(id), tasks.Getawardtype(id),
                               tasks.Getawardnum(id), tasks.Getprobability(id)});
    }
    rules.levelTwoUnlocked = levelTwoUnlocked;
    rules.levelThreeUnlocked = levelThreeUnlocked;
    return rules;
}
