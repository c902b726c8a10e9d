// velloran_levels: writes the card layout of every level of the section table, and the
// second layouts of the two tutorial levels, into <out>/LevelData/.
//
//   --assets DIR   where the tables are read (default: the game's assets)
//   --plan FILE    planned layout cards per level (tools/tables/level_plan.csv)
//   --out DIR      where LevelData/ is written (default: the assets directory)
//
// Exit status 0 when every layout was written, 1 when a level could not be laid out or
// breaks a rule of the deal, 2 for a bad command line.

#include "data/swCsvMgr.h"
#include "data/swCsvsection.h"
#include "engine/platform/Files.h"
#include "tools/levels/LevelComposer.h"
#include "tools/levels/LevelFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// level id -> planned layout cards, from the plan the tables were made from.
std::map<int, int> readPlan(const std::filesystem::path& path) {
    std::map<int, int> plan;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // header: level,leveldata,cards,pokernum,startpoker
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string level, file, cards;
        if (std::getline(cells, level, ',') && std::getline(cells, file, ',') &&
            std::getline(cells, cards, ',')) {
            plan[std::stoi(level)] = std::stoi(cards);
        }
    }
    return plan;
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

struct Job {
    std::string file;
    LevelComposer::Request request;
    int stock = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = VELLORAN_ASSET_DIR;
    std::filesystem::path plan = VELLORAN_LEVEL_PLAN;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (argument == "--plan" && i + 1 < argc) {
            plan = argv[++i];
        } else if (argument == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--assets DIR] [--plan FILE] [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        out = assets;
    }
    engine::Files::instance().setSearchPaths({assets});
    const swCsvMgr tables;
    const swCsvsection& sections = *tables.GetCsvsection();
    const std::map<int, int> cards = readPlan(plan);
    if (sections.size() == 0) {
        std::fprintf(stderr, "no section table under %s\n", assets.string().c_str());
        return 1;
    }

    std::vector<Job> jobs;
    for (const auto& [id, row] : sections.records()) {
        Job job;
        job.file = row.leveldata;
        job.stock = row.pokernum;
        job.request.level = id;
        job.request.chapter = row.chapter;
        job.request.challenge = id > 10000;
        const auto planned = cards.find(id);
        job.request.cards = planned != cards.end() ? planned->second : row.pokernum + 6;
        // The three tutorial levels are dealt fixed so their lessons always have a move.
        if (id <= 3) {
            job.request.tutorialStartRank = row.startpoker > 0 ? row.startpoker : 7;
            job.request.tutorialRunLength = id == 1 ? 0 : 7;
        }
        jobs.push_back(job);
    }
    // Second layouts of the tutorial levels, played once their tutorial is done (20 and 17
    // stock cards, which the game fixes): small, so that they stay as easy as a first level.
    jobs.push_back({"LevelData/LevelData_1_0.csb", {1000001, 1, 16, false, 0, 0}, 20});
    jobs.push_back({"LevelData/LevelData_2_0.csb", {1000002, 1, 14, false, 0, 0}, 17});

    int failures = 0;
    for (const Job& job : jobs) {
        const std::string where = job.file + " (level " + std::to_string(job.request.level) + ")";
        if (job.stock < 1) {
            std::printf("error: %s: the level has no stock card\n", where.c_str());
            ++failures;
            continue;
        }
        const auto level = LevelComposer::compose(job.request);
        if (!level) {
            std::printf("error: %s: no shape holds %d cards\n", where.c_str(), job.request.cards);
            ++failures;
            continue;
        }
        if (LevelComposer::randomPlaces(level->places) > LevelComposer::deckSize(level->places)) {
            std::printf("error: %s: more random places than the deck can fill\n", where.c_str());
            ++failures;
            continue;
        }
        if (!writeFile(out / job.file, LevelFile::write(level->places, level->shape))) {
            std::printf("error: %s: cannot write\n", where.c_str());
            ++failures;
        }
    }
    std::printf("levels: %zu layouts, %d failed\n", jobs.size(), failures);
    return failures == 0 ? 0 : 1;
}
