/*
 * Builds the lab's levels from the section table, the layout files and an optional plan.
 * loadLevels() reads the plan first, then takes each selected row through rowFault(), the rules,
 * the layout and layoutFault(). A row or layout that fails adds a message to errors and is left
 * out, while loading goes on with the rest.
 */
#include "tools/level-lab/LabLevel.h"

#include "data/swCsvMgr.h"
#include "engine/base/AutoreleasePool.h"
#include "game/LevelLayoutFile.h"
#include "game/model/LevelRulesFromTables.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

struct PlanRow {
    bool peak = false;
    // Below zero means the plan sets no target.
    double target = -1;
};

// level id -> what the plan says of it: the "peak" and "target" columns (a plan without
// them marks no peak and sets no target).
std::map<int, PlanRow> readPlan(const std::filesystem::path& plan) {
    std::map<int, PlanRow> rows;
    std::ifstream in(plan);
    std::string line;
    // A plan that is missing or empty fails here and gives an empty map, so the levels keep their
    // defaults.
    if (!std::getline(in, line)) {
        return rows;
    }
    std::vector<std::string> header;
    std::stringstream names(line);
    for (std::string name; std::getline(names, name, ',');) {
        header.push_back(name);
    }
    // header.size() stands for a column that is absent: no index in the header can equal it.
    std::size_t column = header.size();
    std::size_t targetColumn = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "peak") {
            column = i;
        } else if (header[i] == "target") {
            targetColumn = i;
        }
    }
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        if (cells.empty()) {
            continue;
        }
        // The first column is taken as the level id whatever its heading. A later row with the
        // same id writes into the same entry.
        PlanRow& entry = rows[std::atoi(cells[0].c_str())];
        entry.peak = column < cells.size() && cells[column] == "1";
        if (targetColumn < cells.size()) {
            entry.target = std::atof(cells[targetColumn].c_str());
        }
    }
    return rows;
}

// Why a row cannot be played, or "".
std::string rowFault(const swCsvMgr& tables, const swCsvsectionRecord& row) {
    if (row.stars.size() < 3) {
        return "the stars column needs three thresholds";
    }
    if (row.pokernum < 1) {
        return "the stock needs at least one card (pokernum)";
    }
    if (row.numprobability < 1) {
        return "numprobability must be at least 1";
    }
    if (row.leveldata.empty()) {
        return "no layout file (leveldata)";
    }
    if (row.startpoker < 0 || row.startpoker > 13) {
        return "startpoker must be 0 or a rank 1 to 13";
    }
    for (const std::int32_t goal : row.ChallengeID) {
        // A goal of 0 is an unused slot and is not looked up.
        if (goal != 0 && tables.GetCsvchallenge()->GetByID(goal) == nullptr) {
            return "challenge goal " + std::to_string(goal) + " is not in the challenge table";
        }
    }
    return "";
}

std::string layoutFault(const std::vector<LayoutPlace>& places) {
    if (places.empty()) {
        return "the layout has no card places";
    }
    // The bot keeps its cards as bits of a 64-bit mask, so a larger layout would not fit.
    if (places.size() > 64) {
        return "the layout has more than 64 card places";
    }
    std::set<int> ids;
    for (const LayoutPlace& place : places) {
        // insert() reports false for an id already in the set, which catches the second of two
        // equal ids.
        if (!ids.insert(place.relation.id).second) {
            return "two card places share the id " + std::to_string(place.relation.id);
        }
    }
    return "";
}

} // namespace

std::vector<LabLevel> loadLevels(const swCsvMgr& tables, const LevelSelection& selection,
                                 const std::filesystem::path& plan,
                                 std::vector<std::string>& errors) {
    const std::map<int, PlanRow> planned = readPlan(plan);
    std::vector<LabLevel> normal;
    std::vector<LabLevel> challenges;
    for (const auto& [id, row] : tables.GetCsvsection()->records()) {
        // Ids above 10000 are challenge levels, and the choice of list at the end of the loop
        // rests on this too.
        const bool challenge = id > 10000;
        if (challenge && !selection.challenges) {
            continue;
        }
        // A bound of 0 leaves that end of the range open: first 20 and last 0 takes level 20 and
        // upwards.
        if (!challenge && ((selection.first != 0 && id < selection.first) ||
                           (selection.last != 0 && id > selection.last))) {
            continue;
        }
        if (challenge && (selection.first != 0 || selection.last != 0)) {
            // A challenge level belongs to the range of the chapter it sits in.
            const swCsvchapterRecord* chapter = tables.GetCsvchapter()->GetByID(row.chapter);
            // The chapter's first level stands in for the challenge: if its chapter starts at 21,
            // the range 20 to 40 includes it. An unknown chapter counts as 0, which any non-zero
            // first rules out.
            const int at = chapter != nullptr ? chapter->startid : 0;
            if ((selection.first != 0 && at < selection.first) ||
                (selection.last != 0 && at > selection.last)) {
                continue;
            }
        }
        const std::string where = "level " + std::to_string(id) + " (section row)";
        if (const std::string fault = rowFault(tables, row); !fault.empty()) {
            errors.push_back(where + ": " + fault);
            continue;
        }
        struct Variant {
            std::string label;
            std::string file;
            std::optional<int> stock;
            bool replay;
        };
        // One row can yield two levels. The second shares the id, chapter and plan entry but has
        // its own label, layout and stock, so messages further down name the label rather than the
        // id.
        std::vector<Variant> variants{{std::to_string(id), row.leveldata, std::nullopt, false}};
        if (selection.tutorialLayouts && id == 1) {
            variants.push_back({"1 after its tutorial", "LevelData/LevelData_1_0.csb", 20, true});
        } else if (selection.tutorialLayouts && id == 2) {
            variants.push_back({"2 after its tutorial", "LevelData/LevelData_2_0.csb", 17, true});
        }
        for (const Variant& variant : variants) {
            LabLevel level;
            level.id = id;
            level.label = variant.label;
            level.chapter = row.chapter;
            level.file = variant.file;
            // A new player meets level n with the levels up to n open.
            const bool two = variant.replay || id >= 2;
            // A replayed tutorial level counts levels 2 and 3 as open whatever its id, unlike the
            // first visit to level 1.
            const bool three = variant.replay || id >= 3;
            level.rules = *levelRulesFromTables(tables, id, two, three, variant.stock);
            const auto places = readLevelLayout(variant.file);
            // Drained on every pass, before the check that may skip the variant, so objects left
            // by reading layouts do not pile up over the whole table.
            engine::AutoreleasePool::instance().drain();
            if (!places) {
                errors.push_back("level " + variant.label + ": cannot read its layout " +
                                 variant.file);
                continue;
            }
            if (const std::string fault = layoutFault(*places); !fault.empty()) {
                errors.push_back("level " + variant.label + ": " + variant.file + ": " + fault);
                continue;
            }
            level.places = *places;
            // A level the plan does not mention keeps LabLevel's own peak and target.
            if (const auto entry = planned.find(id); entry != planned.end()) {
                level.peak = entry->second.peak;
                level.target = entry->second.target;
            }
            level.tutorial = id <= 3 || variant.replay;
            (challenge ? challenges : normal).push_back(std::move(level));
        }
    }
    // Challenge levels come after the normal ones, so the normal levels form an unbroken stretch
    // at the front.
    normal.insert(normal.end(), std::make_move_iterator(challenges.begin()),
                  std::make_move_iterator(challenges.end()));
    return normal;
}
